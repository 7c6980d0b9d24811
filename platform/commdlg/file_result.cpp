// The chosen file's path, made whole and handed back.
#include <cctype>
#include <cstring>
#include <vector>

#include "commdlg/file_result.h"

namespace w16::commdlg {

std::string FullDosPath(const std::string& dir, const std::string& typed, const char* defExt) {
  std::string drive = dir.substr(0, 2), rest = typed;
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  std::string whole;
  if (!rest.empty() && rest[0] == '\\') whole = rest;
  else if (drive != dir.substr(0, 2)) whole = "\\" + rest;  // another drive: from its root
  else whole = (dir.size() > 3 ? dir.substr(2) : "") + "\\" + rest;
  // "." and ".." resolved, as DOS does.
  std::vector<std::string> parts;
  size_t start = 1;
  while (start <= whole.size()) {
    size_t end = whole.find('\\', start);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string path = drive;
  for (const std::string& part : parts) path += "\\" + part;
  if (parts.empty()) path += "\\";
  if (defExt && *defExt && !parts.empty() && parts.back().find('.') == std::string::npos)
    path += std::string(".") + defExt;
  for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

DWORD StoreResult(OPENFILENAME& ofn, const std::string& path) {
  if (path.size() + 1 > ofn.nMaxFile) {
    if (ofn.nMaxFile >= 2) {
      WORD needed = static_cast<WORD>(path.size() + 1);
      std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
    }
    return FNERR_BUFFERTOOSMALL;
  }
  std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
  size_t name = path.find_last_of('\\') + 1;
  size_t dot = path.find('.', name);
  ofn.nFileOffset = static_cast<UINT>(name);
  ofn.nFileExtension = static_cast<UINT>(dot == std::string::npos ? path.size() : dot + 1);
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    std::string title = path.substr(name);
    size_t n = std::min<size_t>(title.size(), ofn.nMaxFileTitle - 1);
    std::memcpy(ofn.lpstrFileTitle, title.c_str(), n);
    ofn.lpstrFileTitle[n] = 0;
  }
  return 0;
}

}  // namespace w16::commdlg
