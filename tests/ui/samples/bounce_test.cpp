// BOUNCE draws in a PeekMessage loop and never waits for input: the driver still gets its turns,
// the ball follows the clock, and W16_SNAPSHOT_AFTER takes the picture of such a run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "testing/driver.h"

namespace {

const W16Program kBounce = {"BOUNCE", nullptr, 0, nullptr};

// The x of the last ball drawn ("op":"ellipse"... the log's call for Ellipse), or -1.
int LastBallX(const std::string& log) {
  size_t at = log.rfind("\"brush\":\"#ff0000\"");
  if (at == std::string::npos) return -1;
  size_t line = log.rfind('\n', at);
  size_t x = log.find("\"x\":", line == std::string::npos ? 0 : line);
  return x == std::string::npos ? -1 : std::atoi(log.c_str() + x + 4);
}

// The ball follows GetTickCount, the real clock: the program is given turns 100 ms apart.
TEST(BounceSample, ThePeekMessageLoopMovesTheBallWithTheClock) {
  w16test::Driver driver;
  ASSERT_TRUE(driver.Start(WinMain, &kBounce));
  ASSERT_NE(driver.FindByCaption("Bouncing Ball"), nullptr);
  std::set<int> places;
  for (int turn = 0; turn < 3; ++turn) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(driver.Idle(1));
    int x = LastBallX(driver.DrawLog());
    ASSERT_GE(x, 0) << "a ball was drawn";
    places.insert(x);
  }
  EXPECT_GE(places.size(), 2u) << "the ball moved";
}

TEST(BounceSample, SnapshotAfterPicturesAProgramThatNeverWaits) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bounce-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string png = (dir / "bounce.png").string();
  std::string command = "cd '" + dir.string() + "' && W16_ROOT='" + dir.string() + "/root' W16_SESSION='" +
                        dir.string() + "/session' W16_BACKEND=headless W16_SNAPSHOT='" + png +
                        "' W16_SNAPSHOT_AFTER=300 timeout 30 '" BOUNCE_PROGRAM "'";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_GT(std::filesystem::file_size(png), 0u);
  std::filesystem::remove_all(dir);
}

}  // namespace
