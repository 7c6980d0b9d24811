// Running a host program (lp, lpstat, lpoptions) the way a driver needs it: without a shell,
// fed from a file, with what it prints and what it complains kept apart.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace w16::drivers {

// What RunHostCommand answers for a program that goOn had it end.
constexpr int kCommandStopped = -2;

// Runs a program found on PATH; its exit code, or -1 when it could not run at all (not found,
// killed). Its standard input is the open file input, read from its start, or nothing; its
// standard output and its error output go to *output and *errors when given, else nowhere.
// While it runs, goOn (when given) is asked every few milliseconds, so that the caller's
// windows keep answering; when it says no, the program is ended (kCommandStopped).
int RunHostCommand(const std::vector<std::string>& argv, std::string* output = nullptr,
                   std::string* errors = nullptr, int input = -1, const std::function<bool()>& goOn = {});

}  // namespace w16::drivers
