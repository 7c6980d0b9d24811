// DOS paths: parsing against the current drive and directory, and their host folders, found
// without regard to case for names that exist (DOS names have no case).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace w16::kernel {

struct DosPath {
  int drive = 0;  // 0 = A:
  std::vector<std::string> parts;  // names below the root, as written
  std::string ToString() const;  // "C:\WINDOWS\WIN.INI", upper case as DOS shows paths
  std::string Name() const { return parts.empty() ? std::string() : parts.back(); }
  DosPath Parent() const;
};

// Parses a DOS path ("C:\A\B", "C:B", "\A", "A\..\B", '/' as well as '\'). Wildcards are allowed
// in the last name only when asked for. On failure returns false with the DOS error in *error:
// 3 for an unmapped drive, an empty path or a name DOS cannot hold.
bool ParseDosPath(std::string_view text, DosPath* out, unsigned* error,
                  bool allowWildcards = false);
// The same for a path given to a DOS call, where a null pointer is a path not found.
bool ParseDosPathArgument(const char* text, DosPath* out, unsigned* error);

// The host path of a DOS path on a mapped drive: each name that exists is matched without case;
// from the first name that does not exist on, the names are taken as written. *exists (may be
// null) tells whether the whole path exists.
std::string HostPathOf(const DosPath& path, bool* exists = nullptr);

// The file that a host path names once the symbolic links of its last name are followed: the
// path itself when it is no link (nor is reached through one), its folder made canonical. A file
// replaced by renaming a new version over it must be replaced there, or the link would be
// replaced instead. False when that folder does not exist or the links loop.
bool FollowLinks(const std::string& hostPath, std::string* target);

// A DOS name of a program (.EXE or .COM): a file that comes to bear one gets the host's execute
// bit, so that the program runs.
bool IsProgramName(const std::string& name);

// A host file name as a DOS name (Windows-1252, upper case); false when it has no such form.
bool HostNameToDos(const std::string& hostName, std::string* dosName);

// The DOS path that shows a host path, through the mapped drive whose folder holds it most
// closely; false when no drive holds it.
bool DosPathOfHost(const std::string& hostPath, DosPath* out);

}  // namespace w16::kernel
