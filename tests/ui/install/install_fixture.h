// The installer run under the scripted-user driver: a work folder (its start directory) holding
// APPSETUP.INF and disk 1, a subfolder DISK2 for disk 2, and its own drive C:.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "install.h"
#include "testing/driver.h"

// Two disks and one copy line listing a file of each; sections appended by a test follow.
inline const char kTwoDisks[] =
    "[data]\r\ndefdir=C:\\VELTAMO\r\n"
    "[dialog]\r\ncaption=\"Veltamo Setup\"\r\n"
    "[disks]\r\n1=.,\"Veltamo Disk 1\"\r\n2=.\\DISK2,\"Veltamo Disk 2\"\r\n"
    "[app.copy.appstuff]\r\n#files,0:\r\n"
    "[files]\r\n1:CAL.EXE,\"calendar program\"\r\n2:NOTES.TXT,notes\r\n";

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "install-ui-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ + "/c/WINDOWS/SYSTEM");
    std::filesystem::create_directories(folder_ + "/work/DISK2");
    WriteFile(Work("CAL.EXE"), "calendar program bytes");
    WriteFile(Work("DISK2/NOTES.TXT"), "notes of disk two");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Starts Install with this description (on a two-colour screen if asked); it runs until the
  // Installation dialog waits.
  void Start(const std::string& description = kTwoDisks, bool monochrome = false) {
    WriteFile(Work("APPSETUP.INF"), description);
    w16test::DriverOptions options;
    options.monochrome = monochrome;
    options.workDirectory = folder_ + "/work";
    options.environment.push_back({"W16_DRIVE_C", folder_ + "/c"});
    ASSERT_TRUE(driver.Start(WinMain, &kInstallProgram, options));
    dialog = driver.FindByCaption("Installation");
    ASSERT_NE(dialog, nullptr);
  }

  std::string Work(const std::string& name) const { return folder_ + "/work/" + name; }
  std::string Installed(const std::string& name) const {
    return folder_ + "/c/VELTAMO/" + name;
  }
  // The DOS path under which the program sees a host folder.
  std::string DosPath(const std::string& host) {
    char dos[256] = "";
    driver.Call([&] { W16DosPathOfHost(host.c_str(), dos, sizeof dos); });
    return dos;
  }

  // Every text of a window's children, one a line: what a message box or dialog says.
  std::string Texts(HWND window) {
    std::string all;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      all += driver.Text(child) + "\n";
    return all;
  }
  // Continue in the Installation dialog: the copy runs until it first lets the user act.
  void Continue() { ASSERT_TRUE(driver.ClickControl(dialog, IDOK)); }
  // The window with this caption, once the program has run to it.
  HWND Await(const std::string& caption) {
    HWND found = driver.WaitForWindow(caption);
    EXPECT_NE(found, nullptr) << caption;
    return found;
  }
  // Lets the program run on until it has ended, as it may still pass a wait on its way out.
  bool RunsToItsEnd() {
    for (int i = 0; i < 100 && !driver.Ended(); ++i) driver.Idle(10);
    return driver.Ended();
  }
  // Lets the installation run to its closing message (under that caption) and confirms it.
  void Finish(int exitCode, const std::string& message = "Application installation complete.",
              const std::string& caption = "Setup Application") {
    HWND done = Await(caption);
    ASSERT_NE(done, nullptr);
    EXPECT_NE(Texts(done).find(message), std::string::npos) << Texts(done);
    ASSERT_TRUE(driver.Keys("ENTER"));
    EXPECT_TRUE(driver.Ended());
    EXPECT_EQ(driver.ExitCode(), exitCode);
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static time_t ModifiedAt(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
  }

  w16test::Driver driver;
  HWND dialog = nullptr;
  std::string folder_;
};
