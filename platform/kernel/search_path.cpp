// The search order of OpenFile and WinExec for a bare file name.
#include "search_path.h"

#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "drive_map.h"

namespace w16::kernel {
namespace {

// A name the folder listings do not hold is no file, and costs the host no question.
bool IsFile(const DosPath& path) {
  bool exists;
  std::string host = HostPathOf(path, &exists);
  struct stat st;
  return exists && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<DosPath> PathDirectories() {
  std::vector<DosPath> out;
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  size_t i = 0;
  while (i < rest.size()) {
    size_t j = rest.find(':', i);
    if (j == std::string::npos) j = rest.size();
    DosPath dir;
    if (j > i && DosPathOfHost(rest.substr(i, j - i), &dir)) out.push_back(dir);
    i = j + 1;
  }
  return out;
}

}  // namespace

DosPath WindowsDirectory() { return DosPath{2, {"WINDOWS"}}; }
DosPath SystemDirectory() { return DosPath{2, {"WINDOWS", "SYSTEM"}}; }

bool ProgramDirectory(DosPath* out) {
  // The executable of a process stays the same; each bare name's search needs it.
  static const std::string executable = [] {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
  }();
  if (executable.empty() || !DosPathOfHost(executable, out)) return false;
  *out = out->Parent();
  return true;
}

std::string DosPathVariable() {
  std::string out;
  for (const DosPath& dir : PathDirectories()) {
    if (!out.empty()) out += ';';
    out += dir.ToString();
  }
  return out;
}

bool IsBareName(std::string_view name) {
  return !name.empty() && name.find_first_of(":\\/") == std::string_view::npos;
}

bool FindOnSearchPath(const std::string& name, DosPath* found) {
  std::vector<DosPath> dirs;
  dirs.push_back(DosPath{CurrentDrive(), CurrentDirectory(CurrentDrive())});
  if (DriveMapped(2)) {
    dirs.push_back(WindowsDirectory());
    dirs.push_back(SystemDirectory());
  }
  DosPath own;
  if (ProgramDirectory(&own)) dirs.push_back(own);
  for (const DosPath& dir : PathDirectories()) dirs.push_back(dir);
  for (DosPath dir : dirs) {
    dir.parts.push_back(name);
    if (IsFile(dir)) {
      *found = dir;
      return true;
    }
  }
  return false;
}

}  // namespace w16::kernel
