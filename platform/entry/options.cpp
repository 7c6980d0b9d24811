// The options of every program of the layer. The programs read their command line as the
// originals did (most ignore it); only arguments that start with "-" are taken as options here.
#include <cstdio>
#include <cstring>
#include <string>

#include <w16/kernel.h>

#include "entry/start_checks.h"

namespace w16::entry {
namespace {

// A null or empty argv[0] gives "program", and "/usr/bin/clock" gives "clock"; a path without a
// slash is returned whole.
std::string CommandName(const char* argv0) {
  std::string path = argv0 && *argv0 ? argv0 : "program";
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void PrintUsage(const std::string& name) {
  // The module name falls back to the command name when no program is set or it has no module
  // name.
  const W16Program* program = W16GetProgram();
  std::printf(
      "Usage: %s [--help | --version] [ARGUMENT...]\n"
      "Starts the program %s of the Veltamo desktop in a window of its own.\n"
      "  -h, --help      show this help and exit\n"
      "  -V, --version   show the version and exit\n"
      "Arguments that are no options are the program's command line. Without a display,\n"
      "W16_SNAPSHOT=FILE.png runs it on an off-screen screen and writes a picture of that\n"
      "screen; W16_BACKEND, W16_ROOT and the other settings are in its manual page.\n",
      name.c_str(), program && program->moduleName ? program->moduleName : name.c_str());
}

}  // namespace

int AnswerOptions(int argc, char** argv) {
  std::string name = CommandName(argc > 0 ? argv[0] : nullptr);
  // The first option met decides and the rest go unread: "--help --bad" prints the usage and
  // returns 0, "--bad --help" returns 2.
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // A lone "-" counts as a plain argument, while "--" goes on to the comparisons and is refused
    // as unknown.
    if (arg[0] != '-' || arg[1] == 0) continue;
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
      PrintUsage(name);
      return 0;
    }
    if (std::strcmp(arg, "-V") == 0 || std::strcmp(arg, "--version") == 0) {
      std::printf("%s (Veltamo) %s\n", name.c_str(), W16_VERSION);
      return 0;
    }
    std::fprintf(stderr, "%s: unknown option %s (try %s --help)\n", name.c_str(), arg, name.c_str());
    return 2;
  }
  // main takes any result from 0 up as the exit code, so going on needs a negative one.
  return -1;
}

}  // namespace w16::entry
