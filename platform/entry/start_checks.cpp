// Whether a program of the layer has something to show on and with: a display (or a run that
// asked for the headless screen, a picture or a script), and a face for the system font. A
// program without them would sit invisibly or draw blank texts; it says why in one line instead.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "entry/start_checks.h"
#include "gdi/font_found.h"
#include "host/host.h"

namespace w16::entry {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0;
}

}  // namespace

bool ScreenToShowOn() {
  if (Set("W16_BACKEND")) return true;  // the host judges the backend asked for
  bool headlessRun = Set("W16_SNAPSHOT") || Set("W16_SCRIPT");
  host::AllowHeadlessFallback(headlessRun);
  if (headlessRun || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
  std::fprintf(stderr,
               "w16: no display to show the windows on (DISPLAY is not set); W16_SNAPSHOT=FILE.png "
               "writes a picture of the screen instead\n");
  return false;
}

bool FontsToShowWith() {
  std::string family;
  if (gdi::SystemFontFound(&family)) return true;
  std::fprintf(stderr, "w16: no fonts found: fontconfig has no face for the system font (%s)\n",
               family.c_str());
  return false;
}

}  // namespace w16::entry
