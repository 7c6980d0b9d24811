// The tool's entry: the command line read, the layer kept headless (a command-line tool never
// shows a window or waits for a click), and the command run. Exit codes: 0 done, 1 failed, 2 a
// command line it does not understand.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ical.h"

namespace ical {
namespace {

// Sorts the arguments into a command, its options and its file operands, checks that they fit
// together, then hands over to one of four functions: export or import, each with a single file or
// a folder. Paths other than the calendar's are made absolute where a later change of folder would
// misdirect them. The checks run before that hand-over, so a refused command line has touched no
// calendar.
const char kUsage[] =
    "Usage: veltamo-ical export [CALFILE] [-o FILE.ics]\n"
    "       veltamo-ical import FILE.ics [CALFILE]\n"
    "       veltamo-ical export --vdir DIR [CALFILE]\n"
    "       veltamo-ical import --vdir DIR [CALFILE]\n"
    "Converts the items of a Veltamo calendar file to iCalendar (RFC 5545) and back.\n"
    "\n"
    "  export          write every item as an all-day event, to standard output or FILE.ics\n"
    "  import          append the events of FILE.ics (\"-\": standard input) as items\n"
    "  -o, --output FILE.ics   where export writes (default: standard output)\n"
    "  --vdir DIR      one .ics file per item in DIR, as vdirsyncer syncs it with a CalDAV\n"
    "                  server; import takes only what changed in DIR since\n"
    "  -h, --help      show this help and exit\n"
    "  -V, --version   show the version and exit\n"
    "\n"
    "CALFILE defaults to veltamo.cal in the calendar folder, $VELTAMO_HOME or\n"
    "${XDG_DATA_HOME:-~/.local/share}/veltamo. Messages and the summary go to standard error.\n"
    "Exit status: 0 done, 1 failed (nothing written), 2 a wrong command line.\n";

// Returns the exit status itself, so that a caller can report and leave in one return statement.
int UsageError(const std::string& message) {
  Say(message);
  std::fprintf(stderr, "Try 'veltamo-ical --help' for more information.\n");
  return 2;
}

// Paths as the user typed them, taken from where the tool started: it enters the calendar's
// folder before it opens the other files.
std::string FromStart(const std::string& path) {
  // "-" has to stay as it is, since it stands for a standard stream; with a folder in front it
  // would name a file.
  if (path.empty() || path == "-" || path[0] == '/') return path;
  char cwd[PATH_MAX];
  // If the current folder cannot be told, the path goes on as typed and is then resolved from
  // wherever the process stands.
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

}  // namespace

int IcalMain(int argc, char** argv) {
  // The final 1 replaces a value already in the user's environment, so no setting there can bring
  // up another backend.
  setenv("W16_BACKEND", "headless", 1);
  // libical then reports a malformed component through return values instead of aborting the
  // process.
  icalerror_set_errors_are_fatal(0);
  std::string command, output, vdir;
  std::vector<std::string> operands;
  bool haveOutput = false, haveVdir = false, optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes an option's value from "NAME=value" or from the next argument, advancing the loop's
    // own i past it. The next argument is taken whatever it looks like: "-o --vdir" writes to a
    // file named "--vdir".
    auto value = [&](const char* name, std::string* into, bool* given) {
      if (arg.rfind(std::string(name) + "=", 0) == 0) {
        *into = arg.substr(std::strlen(name) + 1);
      } else if (i + 1 < argc) {
        *into = argv[++i];
      } else {
        return false;
      }
      *given = true;
      return true;
    };
    // The empty test must precede arg[0] != '-', and a lone "-" counts as an operand. The first
    // operand is the command, the later ones are files.
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      if (command.empty()) command = arg;
      else operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "-h" || arg == "--help") {
      // Acts as soon as it is met: "--help --bogus" prints the help, while "--bogus --help" fails
      // on the unknown option.
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "-V" || arg == "--version") {
      std::printf("veltamo-ical (Veltamo) %s\n", VELTAMO_ICAL_VERSION);
      return 0;
    } else if (arg == "-o" || arg == "--output" || arg.rfind("--output=", 0) == 0) {
      if (!value(arg == "-o" ? "-o" : "--output", &output, &haveOutput)) return UsageError(arg + " needs a file");
    } else if (arg == "--vdir" || arg.rfind("--vdir=", 0) == 0) {
      if (!value("--vdir", &vdir, &haveVdir)) return UsageError("--vdir needs a folder");
    } else {
      return UsageError("unknown option " + arg);
    }
  }
  if (command.empty()) return UsageError("no command given");
  if (command != "export" && command != "import") return UsageError("unknown command " + command);
  if (haveVdir && haveOutput) return UsageError("--vdir and --output do not go together");
  if (command == "import" && haveOutput) return UsageError("import writes to CALFILE, not to --output");
  size_t files = command == "import" && !haveVdir ? 2 : 1;  // import's FILE.ics, then CALFILE
  // No operands can only get here for a plain import, which tells the two messages apart.
  if (operands.size() > files || (files == 2 && operands.empty()))
    return UsageError(operands.empty() ? "import needs a FILE.ics" : "too many files given");
  // The calendar is the last operand only when the full number is given: "import a.ics" has 1 of 2
  // and leaves it empty for the default, "import a.ics b.cal" picks b.cal.
  std::string calendar = operands.size() == files ? operands.back() : "";  // entered first, as typed
  // "--vdir=" counts as given but names nothing, and FromStart would leave it empty.
  if (haveVdir && vdir.empty()) return UsageError("--vdir needs a folder");
  if (haveVdir) {
    vdir = FromStart(vdir);
    return command == "export" ? ExportVdir(vdir, calendar) : ImportVdir(vdir, calendar);
  }
  if (command == "export") return ExportFile(calendar, haveOutput ? FromStart(output) : "-");
  return ImportFile(operands.front(), calendar);  // read before the calendar's folder is entered
}

}  // namespace ical
