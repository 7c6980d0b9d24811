// A user's whole installation, with one layer root and one session for every program: the real
// installer runs from the distribution disks with a script answering its dialogs and builds the
// "Veltamo" group over DDE in our Program Manager, either one already running (which stays open)
// or one it starts (which it then tells to exit); Program Manager, started again, shows the item with the calendar's own icon, and a
// double-click on it starts the installed calendar. The item is in the desktop's menu as well,
// and the desktop's launcher starts the calendar from there.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include <w16/resources.h>

#include "../../ui/window/png_pixels.h"
#include "../common/desktop_entry.h"
#include "../common/icon_pixels.h"
#include "../common/x_session.h"
#include "../session/session_fixture.h"
#include "veltamo.h"

namespace fs = std::filesystem;

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

class InstallProgmanTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Started from the folder that holds the disks, the installer finds each of them there.
    // The copies keep the disks' dates, which the installer must carry over.
    for (const auto& disk : fs::directory_iterator(W16_DISKS_DIR)) {
      std::string copy = temp_ + "/" + disk.path().filename().string();
      fs::create_directory(copy);
      for (const auto& file : fs::directory_iterator(disk.path())) {
        std::string to = copy + "/" + file.path().filename().string();
        fs::copy_file(file.path(), to);
        fs::last_write_time(to, fs::last_write_time(file.path()));
      }
    }
  }

  void TearDown() override {
    // Programs started by other programs are not our children: they are asked to end.
    for (const char* leftover : {"veltamoWClass", "Progman"}) {
      if (HWND w = FindWindow(leftover, nullptr)) PostMessage(w, WM_CLOSE, 0, 0);
      WaitGone(leftover, 5000);
    }
    SessionTest::TearDown();
  }

  pid_t StartWith(const std::string& program, const Settings& settings) {
    for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
    pid_t pid = Start(program);
    for (const auto& [name, value] : settings) unsetenv(name.c_str());
    return pid;
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = temp_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }

  // The installer with the proposed directory accepted (or this one typed in its place) and the
  // closing message confirmed; what it drew goes to log when one is named.
  int Install(const std::string& destination = "", const std::string& log = "") {
    std::string keys;
    if (!destination.empty()) {
      keys = "key";
      for (int i = 0; i < 16; ++i) keys += " BACKSPACE";
      keys += "\ntype " + destination + "\n";
    }
    std::string script = Write("answers.txt",
                               "wait Installation\n" + keys +
                                   "key ENTER\n"
                                   "wait Setup Application\n"
                                   "key ENTER\n");
    Settings settings{{"W16_SCRIPT", script}};
    if (!log.empty()) settings.push_back({"W16_DRAWLOG", log});
    return WaitExit(StartWith(temp_ + "/DISK1/INSTALL.EXE", settings), 60000);
  }

  static std::string Ini(const char* section, const char* key, const std::string& file = "progman.ini") {
    char text[256];
    GetPrivateProfileString(section, key, "", text, sizeof text, file.c_str());
    return text;
  }

  void ExpectInstalledFiles() {
    std::vector<std::string> sources;
    for (const auto& disk : fs::directory_iterator(W16_DISKS_DIR))
      for (const auto& file : fs::directory_iterator(disk.path()))
        if (file.path().filename() != "APPSETUP.INF") sources.push_back(file.path().string());
    ASSERT_GE(sources.size(), 3u);
    for (const std::string& source : sources) {
      std::string target = root_ + "/drive_c/VELTAMO/" + fs::path(source).filename().string();
      ASSERT_TRUE(fs::exists(target)) << target;
      EXPECT_EQ(fs::file_size(target), fs::file_size(source)) << target;
      struct stat from {}, to {};
      stat(source.c_str(), &from);
      stat(target.c_str(), &to);
      EXPECT_LE(std::abs(to.st_mtime - from.st_mtime), 2) << target;  // a DOS time's two seconds
    }
  }

  void ExpectGroup() {
    std::string file = Ini("Groups", "Group1");
    EXPECT_EQ(file, "C:\\WINDOWS\\VELTAMO.GRP");
    EXPECT_EQ(Ini("Groups", "Group2"), "");
    EXPECT_EQ(Ini("Group", "Name", file), "Veltamo");
    EXPECT_EQ(Ini("Group", "ShowCommand", file), "1");  // its line asks it to stay open
    EXPECT_EQ(Ini("Group", "Items", file), "1");
    EXPECT_EQ(Ini("Item1", "CommandLine", file), "C:\\VELTAMO\\VELTAMO.EXE");
    EXPECT_EQ(Ini("Item1", "Caption", file), "Veltamo Calendar");
    EXPECT_EQ(Ini("Item1", "IconPath", file), "");
  }

  // Waits, serving the session, until no window of that class is left.
  bool WaitGone(const char* className, int limitMs = 10000) {
    return PumpUntil([&] { return FindWindow(className, nullptr) == nullptr; }, limitMs);
  }
};

// The screen position of a 16-colour icon in a picture, found by its opaque pixels.
bool FindIcon(const PngPixels& picture, const W16IconImage& icon, POINT* at) {
  static const uint32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  auto matches = [&](int left, int top) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        char c = icon.rows[y][x];
        int index = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (index >= 0 && picture.At(left + x, top + y) != palette[index]) return false;
      }
    return true;
  };
  for (int top = 0; top + 32 <= picture.height; ++top)
    for (int left = 0; left + 32 <= picture.width; ++left)
      if (matches(left, top)) {
        *at = POINT{left, top};
        return true;
      }
  return false;
}

const W16IconImage& CalendarIcon() {
  const W16IconTemplate* icon = *kVeltamoResources.icons.begin();
  for (const W16IconImage& image : icon->images)
    if (image.colours == 16) return image;
  return *icon->images.begin();
}

TEST_F(InstallProgmanTest, IntoARunningProgramManagerWhoseItemThenStartsTheCalendar) {
  pid_t progman = Start(PROGMAN);
  HWND running = WaitForWindow("Progman", "Program Manager");
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(Install(), 1);
  // The user's Program Manager stays open, as the shell's did, enabled again and with the group.
  EXPECT_EQ(FindWindow("Progman", "Program Manager"), running);
  EXPECT_TRUE(IsWindowEnabled(running));
  ExpectInstalledFiles();
  ExpectGroup();
  PostMessage(running, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(progman), 0);

  // Started again, Program Manager shows the group with the item and the calendar's icon.
  std::string picture = temp_ + "/progman.png", log = temp_ + "/progman.log";
  EXPECT_EQ(WaitExit(StartWith(PROGMAN, {{"W16_SNAPSHOT", picture}, {"W16_DRAWLOG", log}})), 0);
  std::ifstream in(log);
  std::string line;
  int icons = 0;
  bool caption = false, secondLine = false;
  while (std::getline(in, line)) {
    if (line.find("\"dev\":\"Program Manager\"") == std::string::npos) continue;
    if (line.find("\"op\":\"icon\"") != std::string::npos) {
      ++icons;  // the first cell of the group: centred across its 75 pixels, 4 from the top
      EXPECT_NE(line.find("\"x\":21,\"y\":4,\"x2\":53,\"y2\":36"), std::string::npos) << line;
    }
    // The title wraps under the icon, as Program Manager shows it: "Veltamo" over "Calendar".
    caption = caption || line.find("\"text\":\"Veltamo\"") != std::string::npos;
    secondLine = secondLine || line.find("\"text\":\"Calendar\"") != std::string::npos;
  }
  EXPECT_EQ(icons, 1);
  EXPECT_TRUE(caption);
  EXPECT_TRUE(secondLine);
  PngPixels screen;
  ASSERT_TRUE(ReadPng(picture, &screen));
  POINT icon{};
  ASSERT_TRUE(FindIcon(screen, CalendarIcon(), &icon)) << "the calendar's icon is not on the screen";

  // Where that is in Program Manager's client area: a window of ours of the same style at the
  // same place has its client area where Program Manager's is.
  int left = 0, top = 0, right = 0, bottom = 0, show = 0;
  ASSERT_EQ(std::sscanf(Ini("Settings", "Window").c_str(), "%d %d %d %d %d", &left, &top, &right, &bottom, &show),
            5);
  HWND probe = CreateWindow("SessionTestClient", "probe", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top,
                            right - left, bottom - top, nullptr, nullptr, nullptr, nullptr);
  POINT client{0, 0};
  ClientToScreen(probe, &client);
  DestroyWindow(probe);
  std::string script = Write("start.txt", "wait Program Manager\ndblclick Program Manager " +
                                              std::to_string(icon.x + 16 - client.x) + " " +
                                              std::to_string(icon.y + 16 - client.y) + "\n");
  progman = StartWith(PROGMAN, {{"W16_SCRIPT", script}});
  HWND calendar = WaitForWindow("veltamoWClass", "Veltamo", 20000);
  ASSERT_NE(calendar, nullptr) << "the installed calendar did not start";
  PostMessage(calendar, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitGone("veltamoWClass"));
  EXPECT_NE(Ini("Options", "WinWidth", "veltamo.ini"), "");  // it ran, and ended as it should
  PostMessage(FindWindow("Progman", "Program Manager"), WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(progman), 0);
}

TEST_F(InstallProgmanTest, StartsProgramManagerWhenNoneAnswers) {
  // Where a user's Program Manager is: in the Windows directory, which WinExec searches.
  std::string windows = root_ + "/drive_c/WINDOWS/PROGMAN.EXE";
  fs::copy_file(PROGMAN, windows);
  EXPECT_EQ(Install(), 1);
  // The started one opened at the place the installer wrote, and saved it on exit.
  EXPECT_TRUE(WaitGone("Progman"));
  EXPECT_EQ(Ini("Settings", "Window"), "102 76 922 616 1");  // on the 1024 x 768 screen
  ExpectInstalledFiles();
  ExpectGroup();
}

}  // namespace

namespace {

TEST_F(InstallProgmanTest, TheItemIsInTheDesktopsMenuAndStartsTheCalendar) {
  std::string validate = e2e::FindProgram("desktop-file-validate"), gio = e2e::FindProgram("gio");
  if (validate.empty() || gio.empty())
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) or gio (libglib2.0-bin) is missing";
  fs::copy_file(PROGMAN, root_ + "/drive_c/WINDOWS/PROGMAN.EXE");
  EXPECT_EQ(Install(), 1);
  EXPECT_TRUE(WaitGone("Progman"));
  std::string applications = temp_ + "/data/applications";
  std::vector<std::string> entries = e2e::FilesStartingWith(applications, "veltamo-progman-veltamo-");
  ASSERT_EQ(entries.size(), 1u);
  std::string entry = applications + "/" + entries[0];
  e2e::ToolResult valid = e2e::RunTool({validate, entry});
  EXPECT_EQ(valid.status, 0);
  EXPECT_EQ(valid.output + valid.errors, "");
  auto keys = e2e::ReadDesktopEntry(entry);
  EXPECT_EQ(keys["Name"], "Veltamo Calendar");
  EXPECT_EQ(keys["Path"], root_ + "/drive_c/VELTAMO");
  PngPixels icon;
  ASSERT_TRUE(ReadPng(keys["Icon"], &icon)) << keys["Icon"];
  ASSERT_EQ(icon.width, 32);
  std::string why;
  EXPECT_TRUE(e2e::ShowsIcon(icon, CalendarIcon(), 1, 0, 0, &why)) << why;

  // Started from the menu, the installed calendar shows March 1993 (the fixture's date).
  std::string picture = temp_ + "/menu.png", log = temp_ + "/menu.log";
  EXPECT_EQ(e2e::RunTool({gio, "launch", entry}, {"W16_SNAPSHOT=" + picture, "W16_DRAWLOG=" + log}).status, 0);
  ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(picture); }, 20000)) << "the calendar did not start";
  EXPECT_TRUE(WaitGone("veltamoWClass"));  // the picture ends it
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"dev\":\"Veltamo\""), std::string::npos);
  EXPECT_NE(text.str().find("\"text\":\"March 1993\""), std::string::npos);
  PngPixels screen;
  ASSERT_TRUE(ReadPng(picture, &screen));
  POINT at{};
  EXPECT_FALSE(FindIcon(screen, CalendarIcon(), &at)) << "the calendar shows its window, not its icon";
}

}  // namespace

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A destination holding a comma, a parenthesis or a blank still gives a working item: the
// installer quotes what Program Manager's command syntax needs, the item's command line names
// the program whole, and its entry in the desktop's menu starts the installed calendar there.
TEST_F(InstallProgmanTest, ADestinationWithACommaAParenthesisOrABlankGivesAWorkingItem) {
  std::string gio = e2e::FindProgram("gio");
  if (gio.empty()) GTEST_SKIP() << "gio (libglib2.0-bin) is missing";
  fs::copy_file(PROGMAN, root_ + "/drive_c/WINDOWS/PROGMAN.EXE");
  struct Case {
    const char* destination;
    const char* folder;        // on the host, below drive_c
    const char* commandLine;   // of the item in its group file
  } cases[] = {
      {"C:\\MY,APPS", "MY,APPS", "C:\\MY,APPS\\VELTAMO.EXE"},
      {"C:\\A)B", "A)B", "C:\\A)B\\VELTAMO.EXE"},
      {"C:\\MY APPS", "MY APPS", "\"C:\\MY APPS\\VELTAMO.EXE\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    std::string log = temp_ + "/install.log";
    EXPECT_EQ(Install(c.destination, log), 1);
    EXPECT_TRUE(WaitGone("Progman"));
    EXPECT_NE(Slurp(log).find("Application installation complete."), std::string::npos);
    std::string file = Ini("Groups", "Group1");
    EXPECT_EQ(Ini("Item1", "CommandLine", file), c.commandLine);
    EXPECT_EQ(Ini("Item1", "Caption", file), "Veltamo Calendar");
    std::vector<std::string> entries = e2e::FilesStartingWith(temp_ + "/data/applications", "veltamo-progman-veltamo-");
    ASSERT_EQ(entries.size(), 1u);
    std::string entry = temp_ + "/data/applications/" + entries[0];
    std::string folder = root_ + "/drive_c/" + c.folder;
    EXPECT_EQ(e2e::ReadDesktopEntry(entry)["Path"], folder);
    EXPECT_EQ(e2e::ReadDesktopEntry(entry)["StartupWMClass"], "VELTAMO.EXE");
    std::string picture = temp_ + "/menu.png";
    fs::remove(picture);
    EXPECT_EQ(e2e::RunTool({gio, "launch", entry}, {"W16_SNAPSHOT=" + picture}).status, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return fs::exists(picture); }, 20000)) << "the calendar did not start";
    EXPECT_TRUE(WaitGone("veltamoWClass"));
    EXPECT_TRUE(fs::exists(folder + "/veltamo.ini") || fs::exists(root_ + "/drive_c/WINDOWS/veltamo.ini"));
  }
}

// Where Program Manager cannot do what it is told, the installer does not call the installation
// complete: a refused command is named; items that could not go into the desktop's menu are said.
class ProgmanRefusing : public InstallProgmanTest {
 protected:
  void SetUp() override {
    InstallProgmanTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "a read-only folder needs a read-only mount here (root is needed)";
  }
  void TearDown() override {
    for (const std::string& m : mounts_) umount2(m.c_str(), MNT_DETACH);
    InstallProgmanTest::TearDown();
  }
  // An empty read-only file system over the folder.
  bool ReadOnly(const std::string& folder) {
    fs::create_directories(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) return false;
    mounts_.push_back(folder);
    return true;
  }
  std::vector<std::string> mounts_;
};

TEST_F(ProgmanRefusing, ARefusedCommandIsSaidInsteadOfComplete) {
  pid_t progman = Start(PROGMAN);
  HWND running = WaitForWindow("Progman", "Program Manager");
  ASSERT_NE(running, nullptr);
  ASSERT_TRUE(ReadOnly(root_ + "/drive_c/WINDOWS"));  // no group file can be written now
  std::string log = temp_ + "/install.log";
  EXPECT_EQ(Install("", log), 1);
  std::string drawn = Slurp(log);
  EXPECT_EQ(drawn.find("Application installation complete."), std::string::npos);
  EXPECT_NE(drawn.find("refused a command"), std::string::npos);
  EXPECT_NE(drawn.find("[creategroup(Veltamo)]"), std::string::npos);
  ExpectInstalledFiles();
  PostMessage(running, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(progman), 0);
}

TEST_F(ProgmanRefusing, ItemsOutOfTheDesktopsMenuAreSaid) {
  ASSERT_TRUE(ReadOnly(temp_ + "/data"));
  fs::copy_file(PROGMAN, root_ + "/drive_c/WINDOWS/PROGMAN.EXE");
  std::string log = temp_ + "/install.log";
  EXPECT_EQ(Install("", log), 1);
  EXPECT_TRUE(WaitGone("Progman"));
  std::string drawn = Slurp(log);
  EXPECT_NE(drawn.find("Application installation complete."), std::string::npos);
  EXPECT_NE(drawn.find("desktop's menu"), std::string::npos) << "the message does not say the entries are missing";
  ExpectGroup();
}

}  // namespace

namespace {

// A dock groups a window with its launcher by the window's class: the entry Program Manager
// writes names the class that the installed calendar's window has on a real X server.
TEST_F(InstallProgmanTest, TheItemsEntryNamesTheClassOfTheCalendarsWindow) {
  std::string gio = e2e::FindProgram("gio"), xdotool = e2e::FindProgram("xdotool");
  if (gio.empty() || xdotool.empty() || e2e::FindProgram("xprop").empty() || e2e::FindProgram("Xvfb").empty())
    GTEST_SKIP() << "gio, xdotool, xprop or Xvfb is missing";
  fs::copy_file(PROGMAN, root_ + "/drive_c/WINDOWS/PROGMAN.EXE");
  EXPECT_EQ(Install(), 1);
  EXPECT_TRUE(WaitGone("Progman"));
  std::vector<std::string> entries = e2e::FilesStartingWith(temp_ + "/data/applications", "veltamo-progman-veltamo-");
  ASSERT_EQ(entries.size(), 1u);
  std::string wmClass = e2e::ReadDesktopEntry(temp_ + "/data/applications/" + entries[0])["StartupWMClass"];
  ASSERT_FALSE(wmClass.empty());

  e2e::XServer x;
  ASSERT_TRUE(x.Start(1024, 768));
  // Not through RunTool: the calendar keeps the launcher's output open while it runs.
  e2e::Child launch({gio, "launch", temp_ + "/data/applications/" + entries[0]}, {"W16_BACKEND=sdl"});
  EXPECT_EQ(launch.Wait(10000), 0);
  std::string window;
  ASSERT_TRUE(e2e::WaitUntil([&] {
    std::string found = e2e::RunTool({xdotool, "search", "--onlyvisible", "--name", "^Veltamo$"}).output;
    window = found.substr(0, found.find('\n'));
    return !window.empty();
  }, 20000)) << "the calendar's window did not show";
  EXPECT_EQ(e2e::Property(window, "WM_CLASS"), "WM_CLASS(STRING) = \"" + wmClass + "\", \"" + wmClass + "\"");
  EXPECT_TRUE(e2e::RequestClose(window));
  EXPECT_TRUE(WaitGone("veltamoWClass"));
}

}  // namespace
