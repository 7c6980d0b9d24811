// How WinExec reads a command line, for the rooms that start a program as it would elsewhere
// (Program Manager's entries in the host desktop's menu).
#pragma once
#include <string>
#include <vector>

#include <w16/types.h>

namespace w16::kernel {

// The words of a command line: the runs of characters between blanks and tabs; the first word may
// be written in double quotes, to name a program whose path holds a blank.
std::vector<std::string> CommandWords(const std::string& line);
// The host file of the program a command line's first word names, found as WinExec finds it (a
// bare name by the search order, a name without extension as NAME.EXE, NAME.COM or NAME); 0, or
// WinExec's error code.
UINT FindProgramFile(const std::string& name, std::string* hostPath);

}  // namespace w16::kernel
