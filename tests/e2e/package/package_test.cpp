// The calendar as a Linux desktop installs it. The install tree (cmake --install with DESTDIR
// and a prefix) holds the commands, the help file, the menu entry, the catalogue entry, the
// icon at each size pixel for pixel and the manual pages, and the desktop's validators accept
// them; its veltamo starts in the user's calendar folder. The Debian package of it installs
// with dpkg, names what it needs, shows the calendar from /usr/bin and goes again.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <w16/resources.h>

#include "../common/icon_pixels.h"
#include "../common/x_session.h"
#include "veltamo.h"

namespace fs = std::filesystem;

namespace {

const char kAppId[] = "org.veltamo.Veltamo";
const std::vector<std::string> kCommands = {"veltamo", "veltamo-install", "veltamo-progman", "veltamo-ical"};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const W16IconImage& CalendarIcon() {
  const W16IconTemplate* icon = *kVeltamoResources.icons.begin();
  for (const W16IconImage& image : icon->images)
    if (image.colours == 16) return image;
  return *icon->images.begin();
}

class PackageTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "veltamo-package-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    temp_ = pattern;
    // A user of the installed programs: a home of their own and no display; none of the
    // layer's settings but the date.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "VELTAMO_HOME", "W16_ROOT", "W16_BACKEND",
                             "W16_SESSION", "W16_SNAPSHOT", "W16_SCRIPT", "W16_DRAWLOG"})
      unsetenv(name);
    setenv("HOME", (temp_ + "/home").c_str(), 1);
    // A runtime folder of this user's own, as a login gives one: the default session of the
    // machine's other tests would otherwise show a calendar of theirs as running already.
    fs::create_directories(temp_ + "/run");
    fs::permissions(temp_ + "/run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (temp_ + "/run").c_str(), 1);
    setenv("W16_DATE", "1993-03-15", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    fs::create_directories(temp_ + "/home");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  // Runs an installed veltamo headless with a picture and a drawing log; true when the picture
  // was written and the log shows the calendar's month.
  bool ShowsTheCalendar(const std::string& command, const std::vector<std::string>& settings) {
    std::string log = temp_ + "/draw.log";
    std::vector<std::string> env = settings;
    env.push_back("W16_DRAWLOG=" + log);
    e2e::ToolResult run = e2e::RunTool({command}, env);
    EXPECT_EQ(run.status, 0) << run.errors;
    std::string text = Read(log);
    return run.status == 0 && text.find("\"dev\":\"Veltamo\"") != std::string::npos &&
           text.find("\"text\":\"March 1993\"") != std::string::npos;
  }

  // Every command answers --help and --version and refuses an unknown option.
  void ExpectOptions(const std::string& bin) {
    for (const std::string& command : kCommands) {
      SCOPED_TRACE(command);
      e2e::ToolResult help = e2e::RunTool({bin + "/" + command, "--help"});
      EXPECT_EQ(help.status, 0);
      EXPECT_EQ(help.output.rfind("Usage: " + command + " ", 0), 0u) << help.output;
      EXPECT_EQ(help.errors, "");
      e2e::ToolResult version = e2e::RunTool({bin + "/" + command, "--version"});
      EXPECT_EQ(version.status, 0);
      EXPECT_NE(version.output.find("2.0"), std::string::npos) << version.output;
      e2e::ToolResult unknown = e2e::RunTool({bin + "/" + command, "--frobnicate"});
      EXPECT_EQ(unknown.status, 2);
      EXPECT_EQ(unknown.output, "");
      EXPECT_NE(unknown.errors.find("--frobnicate"), std::string::npos) << unknown.errors;
    }
  }

  // The desktop's validators on the menu entry and the catalogue entry of an installed share/.
  void ExpectValidEntries(const std::string& share) {
    std::string validate = e2e::FindProgram("desktop-file-validate"), appstream = e2e::FindProgram("appstreamcli");
    ASSERT_FALSE(validate.empty()) << "desktop-file-validate (desktop-file-utils) is missing";
    ASSERT_FALSE(appstream.empty()) << "appstreamcli (appstream) is missing";
    e2e::ToolResult entry = e2e::RunTool({validate, share + "/applications/" + kAppId + ".desktop"});
    EXPECT_EQ(entry.status, 0);
    EXPECT_EQ(entry.output + entry.errors, "");
    e2e::ToolResult catalogue =
        e2e::RunTool({appstream, "validate", "--no-net", share + "/metainfo/" + kAppId + ".metainfo.xml"});
    EXPECT_EQ(catalogue.status, 0) << catalogue.output << catalogue.errors;
  }

  std::string temp_;
};

TEST_F(PackageTest, TheInstallTreeIsADesktopProgramsAndItsCalendarStartsInTheCalendarFolder) {
  std::string prefix = "/opt/veltamo", stage = temp_ + "/stage", root = stage + prefix;
  e2e::ToolResult install =
      e2e::RunTool({CMAKE_COMMAND, "--install", W16_BUILD_DIR, "--prefix", prefix}, {"DESTDIR=" + stage});
  ASSERT_EQ(install.status, 0) << install.output << install.errors;

  for (const std::string& command : kCommands) EXPECT_EQ(access((root + "/bin/" + command).c_str(), X_OK), 0) << command;
  for (const char* program : {"veltamo", "veltamo-install", "progman"})
    EXPECT_TRUE(fs::is_regular_file(root + "/libexec/veltamo/" + program)) << program;
  EXPECT_EQ(Read(root + "/share/veltamo/VELTAMO.HLP"), Read(W16_SOURCE_DIR "/calendar/VELTAMO.HLP"));
  ExpectValidEntries(root + "/share");
  struct Size {
    int pixels, scale;
  };
  for (Size size : {Size{32, 1}, Size{48, 1}, Size{64, 2}, Size{128, 4}, Size{256, 8}}) {
    std::string edge = std::to_string(size.pixels);
    std::string file = root + "/share/icons/hicolor/" + edge + "x" + edge + "/apps/" + kAppId + ".png";
    SCOPED_TRACE(file);
    PngPixels icon;
    ASSERT_TRUE(ReadPng(file, &icon));
    EXPECT_EQ(icon.width, size.pixels);
    EXPECT_EQ(icon.height, size.pixels);
    int margin = (size.pixels - 32 * size.scale) / 2;
    std::string why;
    EXPECT_TRUE(e2e::ShowsIcon(icon, CalendarIcon(), size.scale, margin, margin, &why)) << why;
  }
  // Menus and panels ask for 16 and 24 pixels: the 32-pixel picture through a box filter.
  for (int pixels : {16, 24}) {
    std::string edge = std::to_string(pixels);
    std::string file = root + "/share/icons/hicolor/" + edge + "x" + edge + "/apps/" + kAppId + ".png";
    SCOPED_TRACE(file);
    PngPixels icon;
    ASSERT_TRUE(ReadPng(file, &icon));
    std::string why;
    EXPECT_TRUE(e2e::ShowsReducedIcon(icon, CalendarIcon(), pixels, &why)) << why;
  }
  std::string man = e2e::FindProgram("man");
  for (const std::string& command : kCommands) {
    std::string page = root + "/share/man/man1/" + command + ".1";
    ASSERT_TRUE(fs::exists(page)) << page;
    if (man.empty()) continue;
    e2e::ToolResult shown = e2e::RunTool({man, "--warnings", "-E", "UTF-8", "-l", page}, {"MANWIDTH=80", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(shown.status, 0) << page;
    EXPECT_EQ(shown.errors, "") << page;
    EXPECT_NE(shown.output.find("SYNOPSIS"), std::string::npos) << page;
  }
  ExpectOptions(root + "/bin");

  // The calendar starts in the calendar folder, with the help file beside it: under
  // ~/.local/share, under $XDG_DATA_HOME, or in $VELTAMO_HOME. The picture's relative name
  // lands in the folder it started in.
  std::string veltamo = root + "/bin/veltamo";
  struct Case {
    std::vector<std::string> settings;
    std::string folder;
  } cases[] = {
      {{}, temp_ + "/home/.local/share/veltamo"},
      {{"XDG_DATA_HOME=" + temp_ + "/data"}, temp_ + "/data/veltamo"},
      {{"XDG_DATA_HOME=" + temp_ + "/data", "VELTAMO_HOME=" + temp_ + "/calendar"}, temp_ + "/calendar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::vector<std::string> settings = c.settings;
    settings.push_back("W16_SNAPSHOT=veltamo.png");
    EXPECT_TRUE(ShowsTheCalendar(veltamo, settings));
    EXPECT_TRUE(fs::exists(c.folder + "/veltamo.png"));
    EXPECT_EQ(Read(c.folder + "/VELTAMO.HLP"), Read(W16_SOURCE_DIR "/calendar/VELTAMO.HLP"));
  }
  // Without a display and without a picture asked for, it says so and ends.
  e2e::ToolResult nowhere = e2e::RunTool({veltamo});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.errors.rfind("w16: no display", 0), 0u) << nowhere.errors;
}

// Holds a lock that other runs of this test on the machine wait for: one dpkg at a time, and
// nobody's package removed under another's feet.
class MachineLock {
 public:
  MachineLock() : fd_(open("/tmp/veltamo-package-test.lock", O_CREAT | O_RDWR, 0600)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~MachineLock() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_;
};

// dpkg with its arguments, again while another dpkg or apt holds the lock, for two minutes.
e2e::ToolResult Dpkg(const std::string& dpkg, const std::vector<std::string>& args) {
  std::vector<std::string> argv{dpkg};
  argv.insert(argv.end(), args.begin(), args.end());
  e2e::ToolResult r;
  for (int attempt = 0; attempt < 120; ++attempt) {
    r = e2e::RunTool(argv, {"DEBIAN_FRONTEND=noninteractive"});
    if (r.status == 0 || r.errors.find("lock") == std::string::npos) break;
    sleep(1);
  }
  return r;
}

TEST_F(PackageTest, TheDebianPackageInstallsShowsTheCalendarAndGoes) {
  std::string dpkg = e2e::FindProgram("dpkg"), query = e2e::FindProgram("dpkg-query");
  if (geteuid() != 0 || dpkg.empty() || query.empty() || e2e::FindProgram("dpkg-shlibdeps").empty())
    GTEST_SKIP() << "installing a package needs root, dpkg and dpkg-shlibdeps (dpkg-dev)";
  MachineLock lock;
  if (e2e::RunTool({query, "-W", "-f=${Status}", "veltamo"}).output.find("installed") != std::string::npos)
    GTEST_SKIP() << "a veltamo package is installed on this machine already; it is left alone";

  e2e::ToolResult pack = e2e::RunTool({CPACK_COMMAND, "-G", "DEB", "--config", W16_BUILD_DIR "/CPackConfig.cmake",
                                       "-B", temp_ + "/deb"});
  ASSERT_EQ(pack.status, 0) << pack.output << pack.errors;
  std::vector<std::string> debs;
  for (const auto& entry : fs::directory_iterator(temp_ + "/deb"))
    if (entry.path().extension() == ".deb") debs.push_back(entry.path().string());
  ASSERT_EQ(debs.size(), 1u);
  // What the programs link, found by dpkg-shlibdeps, and what they load or run by themselves.
  std::string depends = e2e::RunTool({dpkg, "--field", debs[0], "Depends"}).output;
  for (const char* package : {"libc6", "libstdc++6", "libcairo2", "libfreetype6", "libfontconfig1", "libical3",
                              "libsdl2-2.0-0", "fonts-liberation"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;

  e2e::ToolResult installed = Dpkg(dpkg, {"-i", debs[0]});
  ASSERT_EQ(installed.status, 0) << installed.output << installed.errors;
  struct Removal {
    std::string dpkg;
    ~Removal() { Dpkg(dpkg, {"--purge", "veltamo"}); }
  } removal{dpkg};

  EXPECT_EQ(e2e::FindProgram("veltamo"), "/usr/bin/veltamo");
  ExpectValidEntries("/usr/share");
  ExpectOptions("/usr/bin");
  EXPECT_TRUE(ShowsTheCalendar("/usr/bin/veltamo", {"W16_SNAPSHOT=veltamo.png"}));
  EXPECT_TRUE(fs::exists(temp_ + "/home/.local/share/veltamo/veltamo.png"));

  e2e::ToolResult removed = Dpkg(dpkg, {"--purge", "veltamo"});
  EXPECT_EQ(removed.status, 0) << removed.errors;
  for (const char* gone : {"/usr/bin/veltamo", "/usr/libexec/veltamo", "/usr/share/applications/org.veltamo.Veltamo.desktop"})
    EXPECT_FALSE(fs::exists(gone)) << gone;
}

}  // namespace
