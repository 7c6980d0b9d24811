// Find first / find next over a host folder with DOS's rules: 8.3 names only (longer host names
// cannot be shown in a find buffer and are passed over), the wildcard rules of a directory entry
// ('*' fills the rest of the name or extension with '?', '?' also matches a missing character),
// hidden, system and directory entries only when asked for. Matches come in name order.
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <w16/kernel.h>

#include "ansi_text.h"
#include "dos_error.h"
#include "dos_path.h"
#include "dos_time.h"

namespace w16::kernel {
namespace {

struct Match {
  std::string name;
  BYTE attrib;
  WORD date, time;
  DWORD size;
};

struct Search {
  std::vector<Match> matches;
  size_t next = 0;
};

// The 11 characters of a directory entry for a name ("README  TXT"); false when the name is not
// an 8.3 name.
bool EntryOfName(std::string_view name, char out[11]) {
  std::memset(out, ' ', 11);
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  if (ext.find('.') != std::string_view::npos) return false;
  for (size_t i = 0; i < base.size(); ++i) out[i] = static_cast<char>(AnsiToUpper(base[i]));
  for (size_t i = 0; i < ext.size(); ++i) out[8 + i] = static_cast<char>(AnsiToUpper(ext[i]));
  return true;
}

void FillField(std::string_view part, char* field, size_t width) {
  for (size_t i = 0, k = 0; i < part.size() && k < width; ++i) {
    if (part[i] == '*') {
      while (k < width) field[k++] = '?';
    } else {
      field[k++] = static_cast<char>(AnsiToUpper(part[i]));
    }
  }
}

void EntryOfPattern(std::string_view pattern, char out[11]) {
  std::memset(out, ' ', 11);
  size_t dot = pattern.find('.');
  FillField(pattern.substr(0, dot), out, 8);
  if (dot != std::string_view::npos) FillField(pattern.substr(dot + 1), out + 8, 3);
}

bool Fill(FIND_T* find, Search* search) {
  if (search->next >= search->matches.size()) {
    delete search;
    find->search = nullptr;
    SetDosError(DOSERR_NO_MORE_FILES);
    return false;
  }
  const Match& m = search->matches[search->next++];
  std::memset(find->reserved, 0, sizeof find->reserved);
  find->attrib = m.attrib;
  find->wr_date = m.date;
  find->wr_time = m.time;
  find->size = m.size;
  std::memset(find->name, 0, sizeof find->name);
  std::memcpy(find->name, m.name.c_str(), m.name.size());
  find->search = search;
  return true;
}

}  // namespace
}  // namespace w16::kernel

using namespace w16::kernel;

BOOL DosMatchWildcard(LPCSTR pattern, LPCSTR name) {
  if (!pattern || !name || !*pattern) return FALSE;
  char want[11], have[11];
  if (!EntryOfName(name, have)) return FALSE;
  EntryOfPattern(pattern, want);
  for (int i = 0; i < 11; ++i) {
    if (want[i] != '?' && want[i] != have[i]) return FALSE;
  }
  return TRUE;
}

BOOL DosFindFirst(LPCSTR pattern, UINT attributes, FIND_T* find) {
  if (!find) return FALSE;
  find->search = nullptr;
  DosPath path;
  unsigned error;
  if (!pattern || !ParseDosPath(pattern, &path, &error, true) || path.parts.empty()) {
    SetDosError(DOSERR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string namePattern = path.Name();
  std::string folder = HostPathOf(path.Parent());
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetDosError(DOSERR_PATH_NOT_FOUND);
    return FALSE;
  }
  auto* search = new Search;
  while (dirent* entry = readdir(dir)) {
    std::string name;
    if (!HostNameToDos(entry->d_name, &name)) continue;
    char probe[11];
    if (!EntryOfName(name, probe) || !DosMatchWildcard(namePattern.c_str(), name.c_str())) continue;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;
    BYTE attrib = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_ARCH;
    if (!(st.st_mode & S_IWUSR)) attrib |= _A_RDONLY;
    if ((attrib & _A_SUBDIR) && !(attributes & _A_SUBDIR)) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    Match m{name, attrib, 0, 0, 0};
    ToDosDateTime(st.st_mtime, &m.date, &m.time);
    m.size = S_ISDIR(st.st_mode) ? 0 : st.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : st.st_size;
    search->matches.push_back(m);
  }
  closedir(dir);
  std::sort(search->matches.begin(), search->matches.end(),
            [](const Match& a, const Match& b) { return a.name < b.name; });
  // Two host names differing only in case show as one DOS name; the first stands.
  auto same = [](const Match& a, const Match& b) { return a.name == b.name; };
  search->matches.erase(std::unique(search->matches.begin(), search->matches.end(), same),
                        search->matches.end());
  return Fill(find, search);
}

BOOL DosFindNext(FIND_T* find) {
  if (!find || !find->search) {
    SetDosError(DOSERR_NO_MORE_FILES);
    return FALSE;
  }
  return Fill(find, static_cast<Search*>(find->search));
}

void DosFindClose(FIND_T* find) {
  if (!find) return;
  delete static_cast<Search*>(find->search);
  find->search = nullptr;
}
