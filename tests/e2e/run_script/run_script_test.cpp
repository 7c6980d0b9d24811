// scripts/run in a build folder of its own: it builds the calendar alone (no test, benchmark or
// other program), and without a display, or with one that does not open, it writes a picture of
// the calendar into the calendar folder and says so.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../common/x_session.h"

namespace fs = std::filesystem;

namespace {

TEST(RunScript, BuildsTheCalendarAloneAndPicturesItWhereNoDisplayWorks) {
  std::string pattern = (fs::temp_directory_path() / "veltamo-run-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::string temp = pattern, build = temp + "/build", picture = temp + "/home/.local/share/veltamo/veltamo.png";
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "VELTAMO_HOME", "W16_ROOT", "W16_BACKEND",
                           "W16_SESSION", "W16_SNAPSHOT", "W16_SCRIPT", "W16_DRAWLOG"})
    unsetenv(name);
  setenv("HOME", (temp + "/home").c_str(), 1);
  // A runtime folder of this user's own: in the machine's default session another test's
  // calendar would be taken for one already running.
  fs::create_directories(temp + "/run");
  fs::permissions(temp + "/run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (temp + "/run").c_str(), 1);
  std::string run = W16_SOURCE_DIR "/scripts/run";

  e2e::ToolResult first = e2e::RunTool({run}, {"VELTAMO_BUILD=" + build});
  ASSERT_EQ(first.status, 0) << first.output << first.errors;
  EXPECT_NE(first.output.find("No display here: writing a picture of the calendar to " + picture), std::string::npos)
      << first.output;
  EXPECT_TRUE(fs::exists(picture));
  std::vector<std::string> programs;
  for (const auto& entry : fs::recursive_directory_iterator(build)) {
    std::string relative = fs::relative(entry.path(), build).string();
    if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none &&
        relative.find("CMakeFiles") == std::string::npos)
      programs.push_back(relative);
  }
  EXPECT_EQ(programs, std::vector<std::string>{"bin/veltamo"});

  fs::remove(picture);
  e2e::ToolResult again = e2e::RunTool({run}, {"VELTAMO_BUILD=" + build, "DISPLAY=:9999"});
  EXPECT_EQ(again.status, 0) << again.errors;
  EXPECT_NE(again.errors.find("w16: the display could not be opened (DISPLAY=:9999)"), std::string::npos)
      << again.errors;
  EXPECT_NE(again.output.find("Writing a picture of the calendar to " + picture + " instead"), std::string::npos)
      << again.output;
  EXPECT_TRUE(fs::exists(picture));
  std::error_code ignored;
  fs::remove_all(temp, ignored);
}

}  // namespace
