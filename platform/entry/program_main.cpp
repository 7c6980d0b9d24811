// The program entry of every executable of the layer: answers the options, makes sure there is
// something to show on and with, sets up the host and USER, works out the previous instance
// from the session, calls the program's WinMain and returns its result.
#include <cctype>
#include <string>

#include "entry/start_checks.h"
#include "host/host.h"
#include "session/session.h"
#include "user/user_internal.h"

namespace {

// A program that did not name itself is the module of its file name: "install" is "INSTALL".
const W16Program* FallbackProgram(const char* argv0) {
  static std::string name;
  static W16Program program{};
  std::string path = argv0 ? argv0 : "PROGRAM";
  size_t slash = path.find_last_of('/');
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  program.moduleName = name.c_str();
  return &program;
}

}  // namespace

int main(int argc, char** argv) {
  if (W16GetProgram() == nullptr) W16SetProgram(FallbackProgram(argc > 0 ? argv[0] : nullptr));
  if (int answered = w16::entry::AnswerOptions(argc, argv); answered >= 0) return answered;
  if (!w16::entry::ScreenToShowOn() || !w16::entry::FontsToShowWith()) return 1;
  w16::user::EnsureStarted();
  HINSTANCE previous = w16::session::PreviousInstance(W16GetProgram()->moduleName);
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  int code = WinMain(W16GetInstance(), previous, commandLine.data(), SW_SHOWNORMAL);
  w16::host::Backend().shutdown();
  return code;
}
