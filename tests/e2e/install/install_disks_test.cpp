// Installing from the distribution disks as a user would: the real `install` executable, started
// as DISK1/INSTALL.EXE headless with a script, into a temporary layer root; then the installed
// calendar is started and pictured.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class InstallDisksTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "install-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    fs::copy(W16_DISKS_DIR, folder + "/disks", fs::copy_options::recursive);
    // The copies keep the disks' dates (not today's), which the installer must carry over.
    for (const auto& file : fs::recursive_directory_iterator(W16_DISKS_DIR))
      if (file.is_regular_file())
        fs::last_write_time(fs::path(folder + "/disks") / fs::relative(file.path(), W16_DISKS_DIR),
                            file.last_write_time());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Runs a program in a directory with the layer's settings; its exit code, or -1.
  int Run(const std::string& program, const std::string& directory,
          const std::vector<std::string>& settings) {
    pid_t child = fork();
    if (child == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      setenv("W16_ROOT", (folder + "/root").c_str(), 1);
      setenv("W16_SESSION", (folder + "/session").c_str(), 1);
      setenv("W16_BACKEND", "headless", 1);
      setenv("W16_DATE", "1993-03-15", 1);
      for (const std::string& s : settings) putenv(const_cast<char*>(strdup(s.c_str())));
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  static time_t ModifiedAt(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
  }

  std::string folder;
};

TEST_F(InstallDisksTest, InstallsTheCalendarWhichThenStarts) {
  std::string script = folder + "/answers.txt";
  std::ofstream(script) << "# the proposed directory, then the completion message\n"
                           "wait Installation\n"
                           "key ENTER\n"
                           "wait Setup Application\n"
                           "key ENTER\n";
  int code = Run(folder + "/disks/DISK1/INSTALL.EXE", folder + "/disks",
                 {"W16_SCRIPT=" + script});
  EXPECT_EQ(code, 1);  // installation complete

  std::string installed = folder + "/root/drive_c/VELTAMO";
  std::vector<std::string> names;
  for (const auto& disk : fs::directory_iterator(folder + "/disks"))
    for (const auto& file : fs::directory_iterator(disk.path()))
      if (file.path().filename() != "APPSETUP.INF") names.push_back(file.path().string());
  ASSERT_GE(names.size(), 3u);
  for (const std::string& source : names) {
    std::string target = installed + "/" + fs::path(source).filename().string();
    ASSERT_TRUE(fs::exists(target)) << target;
    EXPECT_EQ(fs::file_size(target), fs::file_size(source)) << target;
    // The disks' date is kept, to the two seconds of a DOS time.
    EXPECT_LE(std::abs(ModifiedAt(target) - ModifiedAt(source)), 2) << target;
  }
  std::ifstream ini(folder + "/root/drive_c/WINDOWS/progman.ini");
  std::string progman((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(progman.find("Window=102 76 922 616 1"), std::string::npos) << progman;  // 1024 x 768

  // The installed calendar runs: the executable bit came with its .EXE name.
  std::string picture = folder + "/calendar.png";
  code = Run(installed + "/VELTAMO.EXE", installed, {"W16_SNAPSHOT=" + picture});
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(fs::exists(picture));
  std::ifstream png(picture, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(picture), 1000u);
}

}  // namespace

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Started from inside DISK1, the installer looks for .\DISK2 below it; the insert-disk dialog then
// proposes the sibling folder that holds the disk, and OK on it goes on.
TEST_F(InstallDisksTest, FromInsideTheFirstDiskTheSiblingDisksAreProposed) {
  int disks = 0;
  for (const auto& disk : fs::directory_iterator(folder + "/disks")) disks += disk.is_directory();
  ASSERT_GE(disks, 2);
  std::string script = folder + "/answers.txt", log = folder + "/install.log";
  std::ofstream answers(script);
  answers << "wait Installation\nkey ENTER\n";
  for (int n = 2; n <= disks; ++n) answers << "wait \"Veltamo Setup\" 11\nkey ENTER\n";  // each beside the last
  answers << "wait Setup Application\nkey ENTER\n";
  answers.close();
  EXPECT_EQ(Run(folder + "/disks/DISK1/INSTALL.EXE", folder + "/disks/DISK1",
                {"W16_SCRIPT=" + script, "W16_DRAWLOG=" + log}),
            1);
  for (const auto& disk : fs::directory_iterator(folder + "/disks"))
    for (const auto& file : fs::directory_iterator(disk.path()))
      if (file.path().filename() != "APPSETUP.INF") {
        EXPECT_TRUE(fs::exists(folder + "/root/drive_c/VELTAMO/" + file.path().filename().string())) << file.path();
      }
  std::string drawn = Slurp(log);
  for (int n = 2; n <= disks; ++n) {
    std::string sibling = "\\\\DISKS\\\\DISK" + std::to_string(n) + "\"";
    EXPECT_NE(drawn.find(sibling), std::string::npos) << "the sibling DISK" << n << " was not proposed";
    EXPECT_EQ(drawn.find("DISK" + std::to_string(n - 1) + "\\\\DISK" + std::to_string(n)), std::string::npos);
  }
}

// OK on a folder that does not hold the disk is not taken silently: the installer says why, then
// asks again.
TEST_F(InstallDisksTest, AFolderThatIsNotTheDiskIsRefusedSayingWhy) {
  fs::create_directories(folder + "/empty");
  std::string script = folder + "/answers.txt", log = folder + "/install.log";
  std::string erase = "key";
  for (int i = 0; i < 80; ++i) erase += " BACKSPACE";
  std::ofstream(script) << "wait Installation\nkey ENTER\n"
                           "wait \"Veltamo Setup\" 11\n" << erase << "\ntype Z:" << folder << "/nowhere\nkey ENTER\n"
                           "key ENTER\n"  // the message says why
                           "wait \"Veltamo Setup\" 11\n" << erase << "\ntype Z:" << folder << "/empty\nkey ENTER\n"
                           "key ENTER\n"
                           "wait \"Veltamo Setup\" 11\nkey ESC\n"
                           "wait File Copy Error\ncontrol \"File Copy Error\" 4\n"
                           "wait Install Error\nkey ENTER\n";
  EXPECT_EQ(Run(folder + "/disks/DISK1/INSTALL.EXE", folder + "/disks/DISK1",
                {"W16_SCRIPT=" + script, "W16_DRAWLOG=" + log}),
            0);
  std::string drawn = Slurp(log);
  EXPECT_NE(drawn.find("There is no folder"), std::string::npos) << "a missing folder was refused silently";
  EXPECT_NE(drawn.find("VELTAMO.EXE is not in"), std::string::npos) << "a folder without the file was refused silently";
}

}  // namespace
