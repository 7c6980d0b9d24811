// The entries of a directory list as Windows 3.1 made them for CB_DIR: the files of a pattern
// in lower case, then "[..]" and "[name]" for directories and "[-c-]" for the drives.
#include <cctype>
#include <cstring>
#include <string>

#include <w16/control_kit.h>

#include "controls/dir_list.h"

namespace w16::controls {

namespace {

std::string Lower(const char* name) {
  std::string s = name;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The pattern's directory part ("C:\\DATA\\" of "C:\\DATA\\*.TXT"), empty for a bare pattern.
std::string DirectoryOf(const std::string& spec) {
  size_t cut = spec.find_last_of("\\:");
  return cut == std::string::npos ? std::string() : spec.substr(0, cut + 1);
}

// Whether a pattern's directory part stands for a drive's root: "C:\\", "\\", or none in a
// current directory that is one.
bool IsRoot(const std::string& dir) {
  if (dir == "\\" || (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\')) return true;
  bool driveOnly = dir.size() == 2 && dir[1] == ':';
  if (!dir.empty() && !driveOnly) return false;  // a path below a root
  char current[260] = "";
  UINT drive = driveOnly ? static_cast<UINT>(std::toupper(static_cast<unsigned char>(dir[0])) - 'A' + 1) : 0;
  if (DosGetCurrentDir(drive, current, sizeof current) != 0) return false;
  return std::strlen(current) <= 3;
}

}  // namespace

int AddDirEntries(HWND target, UINT addMessage, UINT attributes, const char* spec) {
  std::string pattern = spec && *spec ? spec : "*.*";
  int last = LB_ERR;
  auto add = [&](const std::string& text) {
    LRESULT at = SendMessage(target, addMessage, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at < 0) return false;
    last = static_cast<int>(at);
    return true;
  };
  UINT kinds = attributes & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE);
  bool plainFiles = !(attributes & DDL_EXCLUSIVE);
  FIND_T find;
  if ((plainFiles || kinds) && DosFindFirst(pattern.c_str(), kinds, &find)) {
    do {
      if (find.attrib & (_A_SUBDIR | _A_VOLID)) continue;
      bool marked = (find.attrib & kinds) != 0;
      if ((plainFiles || marked) && !add(Lower(find.name))) return LB_ERRSPACE;
    } while (DosFindNext(&find));
  }
  if (attributes & DDL_DIRECTORY) {
    std::string dir = DirectoryOf(pattern);
    if (!IsRoot(dir) && !add("[..]")) return LB_ERRSPACE;  // the way up, found or not
    std::string all = dir + "*.*";
    if (DosFindFirst(all.c_str(), _A_SUBDIR | (kinds & DDL_HIDDEN), &find)) {
      do {
        std::string name = find.name;
        if (!(find.attrib & _A_SUBDIR) || name == "." || name == "..") continue;
        if (!add("[" + Lower(name.c_str()) + "]")) return LB_ERRSPACE;
      } while (DosFindNext(&find));
    }
  }
  if (attributes & DDL_DRIVES) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      std::string root = std::string(1, letter) + ":\\";
      if (DosIsDirectory(root.c_str()) && !add(std::string("[-") + letter + "-]")) return LB_ERRSPACE;
    }
  }
  return last;
}

}  // namespace w16::controls
