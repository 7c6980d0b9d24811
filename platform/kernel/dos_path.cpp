// DOS paths and their host folders. Names are Windows-1252 on the DOS side and UTF-8 on the host;
// an existing host name is found without case, a new one is created as the program wrote it.
#include "dos_path.h"

#include <algorithm>
#include <cstring>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <w16/kernel.h>

#include "ansi_text.h"
#include "drive_map.h"
#include "folder_listing.h"

namespace w16::kernel {
namespace {

// Converts both ways between DOS text, a DosPath (drive index plus name parts) and host paths.
// ParseDosPath resolves drive, current directory and dots into parts, and HostPathOf then looks
// those up below the drive's root. DosPathOfHost goes back by finding the mapped drive whose root
// holds the host path. The W16 functions at the end chain these steps and copy the result into a
// caller's buffer only if it fits with its null.
bool BadNameChar(unsigned char c, bool allowWildcards) {
  if (c < 0x20) return true;
  if (c == '"' || c == '<' || c == '>' || c == '|' || c == ':') return true;
  return !allowWildcards && (c == '*' || c == '?');
}

// DOS ignores trailing blanks and dots of a name: "FILE." is FILE with no extension.
std::string TrimName(std::string name) {
  // Trimming would empty these two, and the parser must still see them. A name such as "..." does
  // become empty and is then skipped.
  if (name == "." || name == "..") return name;
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return name;
}

}  // namespace

// Drive 2 with no parts gives "C:\"; with parts "dos" and "bin" it gives "C:\DOS\BIN", without a
// trailing backslash.
std::string DosPath::ToString() const {
  std::string out;
  out += static_cast<char>('A' + drive);
  out += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += AnsiUpperCopy(parts[i]);
  }
  return out;
}

DosPath DosPath::Parent() const {
  DosPath parent = *this;
  // The root is its own parent.
  if (!parent.parts.empty()) parent.parts.pop_back();
  return parent;
}

// The result is built in a local path, so on failure *out keeps its old value, while *error is set
// from the start and means nothing after success.
bool ParseDosPath(std::string_view text, DosPath* out, unsigned* error, bool allowWildcards) {
  *error = DOSERR_PATH_NOT_FOUND;
  if (text.empty()) return false;
  DosPath path;
  std::string_view rest = text;
  if (rest.size() >= 2 && rest[1] == ':') {
    unsigned char letter = AnsiToUpper(static_cast<unsigned char>(rest[0]));
    if (letter < 'A' || letter > 'Z') return false;
    path.drive = letter - 'A';
    rest.remove_prefix(2);
  } else {
    path.drive = CurrentDrive();
  }
  if (!DriveMapped(path.drive)) return false;
  // Without a leading slash the path starts from the named drive's own current directory: "D:X" is
  // relative to D:, and "D:" alone is that directory.
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
    path.parts = CurrentDirectory(path.drive);
  }
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = rest.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = rest.size();
    // Wildcards are accepted only in the last component: "A\*.TXT" parses, "*\A" fails.
    bool last = j == rest.size();
    std::string name = TrimName(std::string(rest.substr(i, j - i)));
    for (char c : name) {
      if (BadNameChar(static_cast<unsigned char>(c), allowWildcards && last)) return false;
    }
    if (name == "..") {
      // Going up from the root stays at the root.
      if (!path.parts.empty()) path.parts.pop_back();
    } else if (!name.empty() && name != ".") {
      path.parts.push_back(name);
    }
    i = j + 1;
  }
  *out = path;
  return true;
}

bool ParseDosPathArgument(const char* text, DosPath* out, unsigned* error) {
  if (text) return ParseDosPath(text, out, error);
  *error = DOSERR_PATH_NOT_FOUND;
  return false;
}

std::string HostPathOf(const DosPath& path, bool* exists) {
  std::string root = DriveRoot(path.drive);
  if (root.empty()) {  // an unmapped drive has no host folder
    if (exists) *exists = false;
    return root;
  }
  return ResolveNoCase(root, path.parts, exists);
}

// Follows a chain of links by hand, because the final target need not exist: the loop ends at the
// first name that is missing or is no link.
bool FollowLinks(const std::string& hostPath, std::string* target) {
  std::string path = hostPath;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char link[PATH_MAX];
    ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    // readlink writes no terminating null, hence the byte held back for it.
    if (n <= 0 || hops == 40) return false;  // 40: the host's own limit on links in a row
    link[n] = 0;
    // A relative link counts from the folder of the link itself: "/a/b/l" pointing to "../c"
    // becomes "/a/b/../c".
    path = link[0] == '/' ? std::string(link) : path.substr(0, path.rfind('/') + 1) + link;
  }
  size_t slash = path.rfind('/');
  std::string folder = slash == 0 ? "/" : slash == std::string::npos ? "." : path.substr(0, slash);
  char canonical[PATH_MAX];
  // Only the folder must exist and is made canonical, so "/a/b/../c" ends as "/a/c" when b is a
  // real folder. The name is then appended, with no second slash when the folder is the root.
  if (!realpath(folder.c_str(), canonical)) return false;
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  *target = std::string(canonical) + (canonical[1] ? "/" : "") + name;
  return true;
}

bool IsProgramName(const std::string& name) {
  // The last dot decides, so "a.b.exe" is a program name.
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = AnsiUpperCopy(name.substr(dot));
  return ext == ".EXE" || ext == ".COM";
}

bool HostNameToDos(const std::string& hostName, std::string* dosName) {
  std::string ansi;
  if (!Utf8ToAnsi(hostName, &ansi) || ansi.empty()) return false;
  for (char c : ansi) {
    // A backslash is legal in a host name but would split the name in two as a DOS path.
    if (BadNameChar(static_cast<unsigned char>(c), false) || c == '\\') return false;
  }
  *dosName = AnsiUpperCopy(ansi);
  return true;
}

bool DosPathOfHost(const std::string& hostPath, DosPath* out) {
  std::string absolute = hostPath;
  if (absolute.empty() || absolute[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return false;
    absolute = std::string(cwd) + "/" + absolute;
  }
  absolute = NormalHostPath(absolute);
  int best = -1;
  size_t bestLength = 0;
  for (int d = 0; d < kDriveCount; ++d) {
    if (!DriveMapped(d)) continue;
    std::string root = DriveRoot(d);
    // The slash test after the prefix keeps "/home/ab" out of a drive rooted at "/home/a".
    bool holds = root == "/" || absolute == root ||
                 (absolute.compare(0, root.size(), root) == 0 && absolute[root.size()] == '/');
    // The longest root wins: with drives at "/home" and "/home/a", the file "/home/a/x" belongs to
    // the second. On equal roots the lower drive letter stays.
    if (holds && (best < 0 || root.size() > bestLength)) {
      best = d;
      bestLength = root.size();
    }
  }
  if (best < 0) return false;
  DosPath path;
  path.drive = best;
  // The root "/" has length 1 and the whole path is kept; the loop skips the empty piece before
  // the first slash.
  std::string rest = bestLength == 1 ? absolute : absolute.substr(bestLength);
  size_t i = 0;
  while (i < rest.size()) {
    size_t j = rest.find('/', i);
    if (j == std::string::npos) j = rest.size();
    if (j > i) {
      std::string name;
      // One name that has no DOS form makes the whole path fail.
      if (!HostNameToDos(rest.substr(i, j - i), &name)) return false;
      path.parts.push_back(name);
    }
    i = j + 1;
  }
  *out = path;
  return true;
}

}  // namespace w16::kernel

bool W16HostPath(LPCSTR dosPath, char* hostPath, size_t size) {
  using namespace w16::kernel;
  DosPath path;
  unsigned error;
  if (!dosPath || !hostPath || !ParseDosPath(dosPath, &path, &error)) return false;
  std::string host = HostPathOf(path);
  if (host.size() + 1 > size) return false;
  std::memcpy(hostPath, host.c_str(), host.size() + 1);
  return true;
}

bool W16LinkTarget(LPCSTR dosPath, LPSTR target, int size) {
  using namespace w16::kernel;
  DosPath path, final;
  unsigned error;
  std::string host;
  // A path that is no link gives its own location; a target that lies on no mapped drive fails.
  if (!dosPath || !target || !ParseDosPath(dosPath, &path, &error) || !FollowLinks(HostPathOf(path), &host) ||
      !DosPathOfHost(host, &final))
    return false;
  std::string dos = final.ToString();
  if (static_cast<int>(dos.size()) + 1 > size) return false;
  std::memcpy(target, dos.c_str(), dos.size() + 1);
  return true;
}

bool W16DosPathOfHost(const char* hostPath, LPSTR dosPath, int size) {
  using namespace w16::kernel;
  DosPath path;
  if (!hostPath || !dosPath || !DosPathOfHost(hostPath, &path)) return false;
  std::string dos = path.ToString();
  // "C:\A" needs a size of 5; a smaller buffer is left untouched.
  if (static_cast<int>(dos.size()) + 1 > size) return false;
  std::memcpy(dosPath, dos.c_str(), dos.size() + 1);
  return true;
}
