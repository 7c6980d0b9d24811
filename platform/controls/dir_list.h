// The directory list of CB_DIR, added to a list by its add message.
#pragma once
#include <w16/user.h>

namespace w16::controls {

// Adds, with addMessage (LB_ADDSTRING or CB_ADDSTRING) to target, the files matching spec of the
// DDL_ attributes, then the directories and drives they ask for. Returns the index of the last
// entry added, LB_ERR when none was, LB_ERRSPACE when the list was full.
int AddDirEntries(HWND target, UINT addMessage, UINT attributes, const char* spec);

}  // namespace w16::controls
