// The installer's texts, free-space check, progress bar arithmetic, DOS error messages and
// Program Manager command lines, on a fresh layer over temporary folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "install.h"

namespace {

// Compacts a description as InfLoad would, from a file written in a temporary folder.
class InstallFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/w16-flow-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    std::filesystem::create_directories(root + "/root/drive_c");
    setenv("W16_ROOT", (root + "/root").c_str(), 1);
    w16test::ResetKernel();
    W16SetProgram(&kInstallProgram);
    InstallInstance = W16GetInstance();
  }
  void TearDown() override {
    if (InfCurrent) InfFree(InfCurrent);
    std::filesystem::remove_all(root);
  }
  void Describe(const std::string& text) {
    if (InfCurrent) InfFree(InfCurrent);
    HFILE f = _lcreat("C:\\APPSETUP.INF", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lwrite(f, text.data(), UINT(text.size()));
    _lclose(f);
    ASSERT_NE(InfLoad("C:\\APPSETUP.INF"), nullptr);
  }
  std::string root;
};

TEST_F(InstallFlowTest, LoadTextFillsTheGivenOrTheSharedBuffer) {
  char mine[TEXT_SIZE];
  EXPECT_EQ(LoadText(IDS_APPSTUFF, mine), mine);
  EXPECT_STREQ(mine, "app.copy.appstuff");
  LPSTR shared = LoadText(IDS_COMPLETE, nullptr);
  EXPECT_STREQ(shared, "Application installation complete.");
  EXPECT_EQ(LoadText(IDS_DEFDIR, nullptr), shared);  // the same buffer every time
  EXPECT_STREQ(mine, "app.copy.appstuff");
  // A text that does not exist loads as an empty one, also over an older text.
  EXPECT_STREQ(LoadText(12345, mine), "");
  // The longest text of the table fits whole, with its line break.
  EXPECT_EQ(std::string(LoadText(IDS_NOSPACE, mine)),
            "Insufficent disk space on\nspecified destination drive.");
}

TEST(InstallFlow, NeededSpaceReadsTheLeadingDigits) {
  struct Case {
    const char* value;
    DWORD needed;
  } cases[] = {
      {"1500000", 1500000},  {"1,500,000", 1},       {"", 0},
      {"abc", 0},            {"  12", 0},            {"4294967295", 0xFFFFFFFFu},
      {"99999999999", 0xFFFFFFFFu},  // beyond 32 bits it stays the largest, never wraps
      {"2147483648", 0x80000000u},
  };
  for (const Case& c : cases) EXPECT_EQ(NeededSpace(c.value), c.needed) << c.value;
}

TEST(InstallFlow, DestinationDriveNeedsALetterAndAColon) {
  struct Case {
    const char* directory;
    int drive;
  } cases[] = {{"C:\\VELTAMO", 3}, {"A:", 1}, {"Z:\\", 26}, {"c:\\x", 3}, {"\\VELTAMO", 0},
               {"", 0},            {"@:\\", 0}, {"VELTAMO", 0}, {"1:\\", 0}};
  for (const Case& c : cases) EXPECT_EQ(DestinationDrive(c.directory), c.drive) << c.directory;
}

TEST_F(InstallFlowTest, FreeSpaceCheckComparesWithTheDrivesFreeBytes) {
  strcpy(DestinationDir, "C:\\VELTAMO");
  Describe("[data]\r\ndefdir=C:\\VELTAMO\r\n");
  EXPECT_TRUE(CheckFreeSpace());  // no minimum: any valid drive passes
  for (const char* bad : {"\\VELTAMO", "", "Q:\\NOWHERE"}) {
    strcpy(DestinationDir, bad);
    EXPECT_FALSE(CheckFreeSpace()) << bad;  // no drive, or an unmapped one, fails even so
  }
  strcpy(DestinationDir, "C:\\VELTAMO");
  Describe("[needed.space]\r\nminspace=99999999999\r\n");
  EXPECT_FALSE(CheckFreeSpace());  // a need beyond what 32 bits hold is never met
  // The edge: equal passes, one more fails. The disk is shared, so a change of its free space
  // between reading it and checking is tried again.
  bool equalPassed = false, aboveFailed = false;
  for (int attempt = 0; attempt < 5 && !(equalPassed && aboveFailed); ++attempt) {
    LONG free = DosGetDiskFree(3);
    ASSERT_GT(free, 0);
    Describe("[needed.space]\r\nminspace=" + std::to_string(free) + "\r\n");
    equalPassed = CheckFreeSpace() && DosGetDiskFree(3) == free;
    Describe("[needed.space]\r\nminspace=" + std::to_string(DWORD(free) + 1) + "\r\n");
    aboveFailed = !CheckFreeSpace() && DosGetDiskFree(3) == free;
  }
  EXPECT_TRUE(equalPassed);
  EXPECT_TRUE(aboveFailed);
}

TEST(InstallFlow, ProgressBarSplitAndPercent) {
  struct Case {
    WORD range, position;
    int width;
    int split;
    const char* text;
  } cases[] = {
      {100, 0, 180, 1, "  0%"},      // nothing filled
      {100, 50, 181, 91, " 50%"},    // 50 * 180 / 100 + 1
      {100, 100, 180, 180, "100%"},  // the full range covers the right frame column too
      {100, 250, 180, 180, "100%"},  // above the range: drawn as the full range
      {0, 0, 180, 1, "  0%"},        // range 0 taken as 1
      {0, 7, 180, 180, "100%"},
      {3, 1, 200, 67, " 33%"},       // truncating division
      {65535, 65535, 400, 400, "100%"},  // the product needs 32 bits
  };
  for (const Case& c : cases) {
    ProBarLayout layout = ComputeProBar(c.range, c.position, c.width);
    EXPECT_EQ(layout.split, c.split) << c.range << " " << c.position;
    EXPECT_STREQ(layout.text, c.text) << c.range << " " << c.position;
  }
}

TEST_F(InstallFlowTest, CopyErrorTextsForEveryDosCode) {
  struct Case {
    WORD code;
    const char* text;
  } cases[] = {
      {2, "File not found; unable to copy file"},
      {3, "Path not found; unable to copy file"},
      {4, "Too many open files"},
      {5, "Access denied; unable to copy file"},
      {8, "Insufficient memory"},
      {15, "Disk drive invalid"},
      {29, "Write error; unable to copy file"},
      {32, "Network error; unable to copy file"},
      {0, "DOS Error #0"},
      {1, "DOS Error #1"},
      {19, "DOS Error #19"},
      {31, "DOS Error #31"},
      {33, "Network error; unable to copy file"},
      {50, "Network error; unable to copy file"},
      {65535, "Network error; unable to copy file"},
  };
  // Drive C: here has far more than 50,000 bytes free, so a write error adds nothing.
  ASSERT_GT(DosGetDiskFree(0), 50000);
  for (const Case& c : cases) {
    char message[ERROR_TEXT_SIZE];
    CopyErrorText(c.code, "A:\\VELTAMO.EXE", message);
    EXPECT_EQ(std::string(message), std::string(c.text) + "\nA:\\VELTAMO.EXE") << c.code;
  }
}

TEST_F(InstallFlowTest, CopyErrorTextIsCutToItsBuffer) {
  std::string longName(400, 'N');
  std::vector<char> message(ERROR_TEXT_SIZE + 16, 'x');
  CopyErrorText(5, longName.c_str(), message.data());
  std::string shown = message.data();
  EXPECT_EQ(shown.size(), size_t(ERROR_TEXT_SIZE - 1));
  EXPECT_EQ(shown.rfind("Access denied; unable to copy file\nNNN", 0), 0u);
  EXPECT_EQ(message[ERROR_TEXT_SIZE], 'x');  // nothing written past the buffer
}

TEST(InstallFlow, ItemCommandLineJoinsDestinationAndFileName) {
  struct Case {
    const char* destination;
    const char* program;
    const char* line;
  } cases[] = {
      {"C:\\VELTAMO", "A:\\VELTAMO.EXE", "C:\\VELTAMO\\VELTAMO.EXE"},
      {"C:\\VELTAMO", "VELTAMO.EXE", "C:\\VELTAMO\\VELTAMO.EXE"},
      {"C:\\", "A:\\VELTAMO.EXE", "C:\\VELTAMO.EXE"},  // no second backslash after a root
      {"D:\\APPS\\CAL", "2:\\BIN\\CAL.EXE", "D:\\APPS\\CAL\\CAL.EXE"},
      {"C:", "VELTAMO.EXE", "C:\\VELTAMO.EXE"},  // a bare drive still gets the backslash
      {"C:\\VELTAMO", "A:\\", "C:\\VELTAMO\\"},  // no file name part: the backslash alone
  };
  for (const Case& c : cases) {
    strcpy(DestinationDir, c.destination);
    char line[PM_ITEM_COMMAND_SIZE];
    ASSERT_TRUE(ItemCommandLine(c.program, line, sizeof line)) << c.destination;
    EXPECT_STREQ(line, c.line);
  }
  strcpy(DestinationDir, "C:\\VELTAMO");
  char small[12];
  EXPECT_FALSE(ItemCommandLine("VELTAMO.EXE", small, sizeof small));  // refused, not cut
}

}  // namespace
