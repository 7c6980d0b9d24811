// Finding a host folder's entry by a DOS name without regard to case. Creating many files in one
// folder would read the whole folder for each new name, so listings are kept while the host says
// (through inotify) that nothing in the folder changed.
#pragma once
#include <sys/stat.h>

#include <string>

namespace w16::kernel {

// The entry of a host folder whose name equals a DOS name without regard to case; the smallest
// such name when several differ only in case, so that the choice does not depend on the folder's
// order. Empty when there is none or the folder cannot be read.
std::string FindNoCase(const std::string& folder, const std::string& dosName);

// The same lookup for a folder whose lstat the caller has just taken, answered only from a kept
// listing, which is exact: true with the host name in *found — the name as written (UTF-8) when
// it stands there, else the smallest of its spellings, empty when none does; false when the
// folder's listing cannot be kept (the caller then asks the host).
bool FindInKeptListing(const std::string& folder, const struct stat& folderStat,
                       const std::string& dosName, const std::string& written, std::string* found);

void ResetFolderListings();

}  // namespace w16::kernel
