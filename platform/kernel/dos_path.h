// DOS paths: parsing against the current drive and directory, and their host folders, found
// without regard to case for names that exist (DOS names have no case).
#pragma once
#include <sys/stat.h>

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
// from the first name that does not exist on, the names are taken as written.
std::string HostPathOf(const DosPath& path);
// The same, with what the walk learned of the last name, so that a caller need not ask the host
// again: Found with its lstat when it exists as written and is no symbolic link, Missing when
// no name of any case stands there, Unknown otherwise.
enum class LastName { Unknown, Found, Missing };
std::string HostPathOf(const DosPath& path, LastName* last, struct stat* st);

// A DOS name of a program (.EXE or .COM): a file that comes to bear one gets the host's execute
// bit, so that the program runs.
bool IsProgramName(const std::string& name);

// A host file name as a DOS name (Windows-1252, upper case); false when it has no such form.
bool HostNameToDos(const std::string& hostName, std::string* dosName);

// The DOS path that shows a host path, through the mapped drive whose folder holds it most
// closely; false when no drive holds it.
bool DosPathOfHost(const std::string& hostPath, DosPath* out);

}  // namespace w16::kernel
