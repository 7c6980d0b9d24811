// The installer on a desktop with a window manager (openbox), as a user runs it from the disks:
// its main window stays hidden, so its dialog has a taskbar entry of its own, and when a Program
// Manager opens over it, activating that entry (as a taskbar click does) shows the dialog again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "x_session.h"

namespace fs = std::filesystem;

namespace {

using e2e::Child;
using e2e::FindProgram;
using e2e::Picture;
using e2e::Property;
using e2e::RunTool;
using e2e::WaitUntil;

constexpr int kTimeoutMs = 10000;

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

Rect XGeometry(const std::string& id) {
  std::istringstream in(RunTool({FindProgram("xdotool"), "getwindowgeometry", "--shell", id}).output);
  Rect r;
  for (std::string line; std::getline(in, line);) {
    std::sscanf(line.c_str(), "X=%d", &r.left);
    std::sscanf(line.c_str(), "Y=%d", &r.top);
    std::sscanf(line.c_str(), "WIDTH=%d", &r.width);
    std::sscanf(line.c_str(), "HEIGHT=%d", &r.height);
  }
  return r;
}

std::string Shown(const std::string& name) {
  std::istringstream ids(
      RunTool({FindProgram("xdotool"), "search", "--onlyvisible", "--name", "^" + name + "$"}).output);
  std::string id;
  ids >> id;
  return id;
}

// How many pixels of the rectangle two pictures have alike.
int Alike(const Picture& a, const Picture& b, const Rect& r) {
  int same = 0;
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x) same += a.Pixel(x, y) == b.Pixel(x, y);
  return same;
}

TEST(InstallDesktop, TheDialogHasATaskbarEntryAndComesBackOverProgramManager) {
  for (const char* tool : {"Xvfb", "xdotool", "xprop", "openbox", "import"}) {
    if (FindProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  }
  std::string dir = ::testing::TempDir() + "install-desktop-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  fs::copy(W16_DISKS_DIR, dir + "/disks", fs::copy_options::recursive);
  e2e::XServer x;
  ASSERT_TRUE(x.Start(1024, 768));
  e2e::WindowManager wm;
  ASSERT_TRUE(wm.Start());
  std::vector<std::string> settings = {"W16_BACKEND=sdl", "W16_ROOT=" + dir + "/root",
                                       "W16_SESSION=" + dir + "/session"};
  {
    Child installer({dir + "/disks/DISK1/INSTALL.EXE"}, settings, dir + "/disks");
    std::string dialog;
    ASSERT_TRUE(WaitUntil([&] { return !(dialog = Shown("Installation")).empty(); }, kTimeoutMs));

    // A window of its own on the desktop: managed, in the taskbar, not tied to the hidden main window.
    EXPECT_TRUE(WaitUntil([&] { return e2e::Numbers(Property("root", "_NET_CLIENT_LIST")).size() == 1; },
                          kTimeoutMs))
        << Property("root", "_NET_CLIENT_LIST");
    EXPECT_EQ(e2e::Numbers(Property("root", "_NET_CLIENT_LIST"))[0], std::stol(dialog));
    EXPECT_EQ(Property(dialog, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos)
        << Property(dialog, "_NET_WM_STATE");
    EXPECT_EQ(Property(dialog, "WM_TRANSIENT_FOR"), "");
    Rect at = XGeometry(dialog);
    Picture before;
    ASSERT_TRUE(before.Read("x:root", dir + "/screen.rgb"));

    // The Program Manager opens over it (at the top left, larger than the dialog).
    Child progman({PROGMAN}, settings);
    std::string manager;
    ASSERT_TRUE(WaitUntil([&] { return !(manager = Shown("Program Manager")).empty(); }, kTimeoutMs));
    Picture covered;
    ASSERT_TRUE(WaitUntil([&] {
      return covered.Read("x:root", dir + "/screen.rgb") && Alike(covered, before, at) < at.width * at.height;
    }, kTimeoutMs)) << "Program Manager did not open over the dialog";

    // Its taskbar entry activates it: the dialog is in front and drawn as it was.
    ASSERT_TRUE(e2e::Xdotool({"windowactivate", dialog}));
    Picture shown;
    EXPECT_TRUE(WaitUntil([&] {
      return shown.Read("x:root", dir + "/screen.rgb") && Alike(shown, before, at) == at.width * at.height;
    }, kTimeoutMs)) << Alike(shown, before, at) << " of " << at.width * at.height << " pixels as before";
  }
  RunTool({FindProgram("rm"), "-rf", dir});
}

}  // namespace
