// Finding a host folder's entry by a DOS name without regard to case. Creating many files in one
// folder would read the whole folder for each new name, so listings are kept while the host says
// (through inotify) that nothing in the folder changed.
#pragma once
#include <string>

namespace w16::kernel {

// The entry of a host folder whose name equals a DOS name without regard to case; the smallest
// such name when several differ only in case, so that the choice does not depend on the folder's
// order. Empty when there is none or the folder cannot be read.
std::string FindNoCase(const std::string& folder, const std::string& dosName);

void ResetFolderListings();

}  // namespace w16::kernel
