// The PDF printer's folder setting: the forms a user may give it (a host path, "~/...", a DOS
// path such as C:\WINDOWS, a file: URI), and the text that shows any host folder in the
// layer's code page, also one whose name has characters outside it.
#pragma once
#include <string>

namespace w16::drivers {

// The host folder a setting names; an empty setting names the documents folder. Empty when a
// DOS path's drive is not mapped.
std::string HostFolder(const std::string& setting);

// A host folder as a setting that names it again: the path itself, or, when it holds
// characters Windows-1252 lacks, a file: URI with those bytes percent-encoded.
std::string FolderText(const std::string& hostFolder);

// A setting as it is kept: a relative host path becomes absolute, every other form stays as
// it was written, less its surrounding blanks.
std::string KeptFolderText(const std::string& setting);

}  // namespace w16::drivers
