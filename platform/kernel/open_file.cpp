// OpenFile: opening, creating, testing, deleting and parsing a file by name, with the search
// order for a bare name and the full DOS path written to the OFSTRUCT.
#include <cstring>

#include <w16/kernel.h>

#include "dos_error.h"
#include "drive_map.h"
#include "file_table.h"
#include "search_path.h"

using namespace w16::kernel;

namespace {

HFILE Fail(LPOFSTRUCT of, unsigned code) {
  SetDosError(code);
  of->nErrCode = static_cast<WORD>(code);
  return HFILE_ERROR;
}

}  // namespace

HFILE OpenFile(LPCSTR name, LPOFSTRUCT of, UINT style) {
  OFSTRUCT scratch;
  if (!of) of = &scratch;
  std::string requested = (style & OF_REOPEN) ? std::string(of->szPathName) : name ? name : "";
  std::memset(of, 0, sizeof *of);
  of->cBytes = sizeof *of;
  DosPath path;
  unsigned error = DOSERR_FILE_NOT_FOUND;
  bool searched = IsBareName(requested) && !(style & (OF_CREATE | OF_PARSE));
  if (searched) {
    if (!FindOnSearchPath(requested, &path)) return Fail(of, DOSERR_FILE_NOT_FOUND);
  } else if (!ParseDosPath(requested, &path, &error)) {
    return Fail(of, error);
  }
  std::string full = path.ToString();
  std::strncpy(of->szPathName, full.c_str(), OFS_MAXPATHNAME - 1);
  of->fFixedDisk = DriveRemovable(path.drive) ? 0 : 1;
  if (style & OF_PARSE) return 0;
  if (style & OF_DELETE) {
    unsigned code = DosDelete(full.c_str());
    return code ? Fail(of, code) : 1;
  }
  HFILE file = OpenDosFile(path, style & 0x73, (style & OF_CREATE) != 0, _A_NORMAL);
  if (file == HFILE_ERROR) return Fail(of, DosGetExtendedError());
  if (style & OF_EXIST) _lclose(file);  // the closed handle still tells success
  return file;
}
