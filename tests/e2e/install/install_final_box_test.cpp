// The installer's last word on a desktop with a window manager: "Application installation
// complete." stays above the progress dialog for as long as it waits, and the installer sleeps
// while it waits for the user.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "x_session.h"

namespace fs = std::filesystem;

namespace {

using e2e::Child;
using e2e::FindProgram;
using e2e::RunTool;
using e2e::WaitUntil;

constexpr int kTimeoutMs = 20000;

// The name is a pattern for xdotool, so the anchors make it match the whole title. Gives the first
// id found, or an empty string while no such window is visible, which is what the waits below poll
// for.
std::string Shown(const std::string& name) {
  std::istringstream ids(
      RunTool({FindProgram("xdotool"), "search", "--onlyvisible", "--name", "^" + name + "$"}).output);
  std::string id;
  ids >> id;
  return id;
}

// utime and stime of a process, in clock ticks.
long ProcessorTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  long total = 0;
  // Fields are split at blanks, so 14 and 15 are the right ones only while the program's name,
  // field 2, has no blank in it. If the file can't be opened the sum stays 0.
  for (int i = 1; i <= 15 && in >> field; ++i) {
    if (i >= 14) total += std::stol(field);
  }
  return total;
}

TEST(InstallFinalBox, StaysOnTopWhileTheInstallerSleeps) {
  for (const char* tool : {"Xvfb", "xdotool", "xprop", "openbox"}) {
    if (FindProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  }
  std::string dir = ::testing::TempDir() + "install-final-XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  fs::copy(W16_DISKS_DIR, dir + "/disks", fs::copy_options::recursive);
  {
    // Locals go in reverse order at the end of this block: the installer's Child first, then the
    // window manager, then the X server, all before the folder is removed.
    e2e::XServer x;
    ASSERT_TRUE(x.Start(1024, 768));
    e2e::WindowManager wm;
    ASSERT_TRUE(wm.Start());
    Child installer({dir + "/disks/DISK1/INSTALL.EXE"},
                    {"W16_BACKEND=sdl", "W16_ROOT=" + dir + "/root", "W16_SESSION=" + dir + "/session"},
                    dir + "/disks");
    std::string dialog;
    ASSERT_TRUE(WaitUntil([&] { return !(dialog = Shown("Installation")).empty(); }, kTimeoutMs));
    // The key goes to whichever window has the focus, so --sync waits until the dialog is active.
    ASSERT_TRUE(e2e::Xdotool({"windowactivate", "--sync", dialog, "key", "Return"}));
    std::string box;
    ASSERT_TRUE(WaitUntil([&] { return !(box = Shown("Setup Application")).empty(); }, kTimeoutMs))
        << "no closing message";
    // Above every other window of the desktop, sample after sample.
    for (int sample = 0; sample < 6; ++sample) {
      std::vector<long> stacking = e2e::Numbers(e2e::Property("root", "_NET_CLIENT_LIST_STACKING"));
      ASSERT_FALSE(stacking.empty());
      // The stacking list runs from bottom to top, so its last entry is the topmost window.
      EXPECT_EQ(stacking.back(), std::stol(box)) << "sample " << sample << ": "
                                                 << e2e::Property("root", "_NET_CLIENT_LIST_STACKING");
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    long start = ProcessorTicks(installer.pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // At 100 ticks a second, 10 ticks over the two seconds make 0.1 s, which passes; 20 make 0.2
    // s, which fails.
    double seconds = static_cast<double>(ProcessorTicks(installer.pid()) - start) / sysconf(_SC_CLK_TCK);
    EXPECT_LT(seconds, 0.2) << "the waiting installer used " << seconds << " s of processor time in 2 s";
    ASSERT_TRUE(e2e::Xdotool({"windowactivate", "--sync", box, "key", "Return"}));
    EXPECT_GE(installer.Wait(kTimeoutMs), 0);
  }
  RunTool({FindProgram("rm"), "-rf", dir});
}

}  // namespace
