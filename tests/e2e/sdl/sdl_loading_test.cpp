// SDL2 is loaded only when the sdl backend is chosen: a headless run maps neither SDL2 nor the
// sound and display libraries it pulls in, and the sdl backend on an X server does map it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "host/host.h"
#include "x_session.h"

namespace {

bool SdlMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("libSDL2") != std::string::npos) return true;
  }
  return false;
}

// Each case is its own process (ctest runs them one by one): the backend is chosen once a run.
TEST(SdlLoading, HeadlessRunDoesNotMapSdl) {
  for (const char* chosen : {"headless", ""}) {
    setenv("W16_BACKEND", chosen, 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_STREQ(w16::host::Backend().name, "headless");
    EXPECT_FALSE(SdlMapped()) << "W16_BACKEND=" << chosen;
  }
}

TEST(SdlLoading, SdlBackendMapsSdl) {
  if (e2e::FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  e2e::XServer x;
  ASSERT_TRUE(x.Start(640, 480));
  setenv("W16_BACKEND", "sdl", 1);
  ASSERT_FALSE(SdlMapped());
  EXPECT_STREQ(w16::host::Backend().name, "sdl");
  EXPECT_TRUE(SdlMapped());
  w16::host::Backend().shutdown();
}

}  // namespace
