// The file name a common dialog answers: made whole from what was typed, and given back in the
// program's OPENFILENAME.
#pragma once
#include <string>

#include <w16/commdlg.h>

namespace w16::commdlg {

// The full DOS path ("c:\\data\\notes.txt", in lower case as the lists show names) of a name
// typed in the directory dir ("C:\\DATA"): relative or rooted, with or without a drive, with
// defExt added when the name has no extension.
std::string FullDosPath(const std::string& dir, const std::string& typed, const char* defExt);
// Puts path into lpstrFile (with nFileOffset and nFileExtension) and its name into
// lpstrFileTitle. Returns 0, or FNERR_BUFFERTOOSMALL with the size needed in lpstrFile's first
// two bytes, as Windows did.
DWORD StoreResult(OPENFILENAME& ofn, const std::string& path);

}  // namespace w16::commdlg
