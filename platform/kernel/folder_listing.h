// Finding host names for DOS names without regard to case. Resolving a path would read and stat
// every folder on the way for each lookup, so folders' listings are kept while the host says
// (through inotify) that nothing on the way to them changed, and a lookup asks the host nothing.
#pragma once
#include <string>
#include <vector>

namespace w16::kernel {

// The host path of DOS names below a host folder (absolute, as DriveRoot gives it). Each name that
// exists is matched without regard to case: as written when that spelling exists, else the
// smallest of the names that differ from it only in case, so that the choice does not depend on
// the folder's order. From the first name that does not exist on, the names are taken as
// written. *exists (may be null) tells whether every name exists.
std::string ResolveNoCase(const std::string& root, const std::vector<std::string>& dosNames, bool* exists);

void ResetFolderListings();

}  // namespace w16::kernel
