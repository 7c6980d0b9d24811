// Drive mapping and DOS path resolution against real folders.
#include <string>

#include "kernel_fixture.h"

namespace {

// Wraps the two mappings as strings, Host from a DOS path to the host's and Dos the other way. A
// failed call becomes a marked text, so the output buffer is not read then and one comparison
// covers both outcomes.
class DosPathTest : public KernelTest {
 protected:
  std::string Host(const char* dos) {
    char host[1024];
    if (!W16HostPath(dos, host, sizeof host)) return "<unmapped>";
    return host;
  }
  std::string Dos(const std::string& host) {
    char dos[256];
    if (!W16DosPathOfHost(host.c_str(), dos, sizeof dos)) return "<none>";
    return dos;
  }
};

TEST_F(DosPathTest, DriveCHoldsTheWindowsAndSystemDirectories) {
  EXPECT_TRUE(std::filesystem::is_directory(C() / "WINDOWS"));
  EXPECT_TRUE(std::filesystem::is_directory(C() / "WINDOWS" / "SYSTEM"));
  char dir[64];
  // On success the result is the length without the zero, 10 for C:\WINDOWS. The 5-byte buffer
  // below gets 11, the zero counted, so a result above the given size tells the caller that the
  // text did not fit.
  EXPECT_EQ(GetWindowsDirectory(dir, sizeof dir), 10u);
  EXPECT_STREQ(dir, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectory(dir, sizeof dir), 17u);
  EXPECT_STREQ(dir, "C:\\WINDOWS\\SYSTEM");
  EXPECT_EQ(GetWindowsDirectory(dir, 5), 11u) << "too small: the size it needs";
}

TEST_F(DosPathTest, ResolvesNamesWithoutCaseAndNewNamesAsWritten) {
  // Mixed case on the host shows which spelling wins: a part that exists takes the host's, and a
  // part that does not keeps the one in the DOS path.
  WriteHostFile(C() / "Data" / "MixedCase.Txt", "x");
  const std::string c = C().string();
  // In C:\DATA\.\..\DATA\\MIXEDCASE.TXT the "." stays in DATA, ".." returns to the root, and the
  // doubled backslash counts as one.
  struct Case {
    const char* dos;
    std::string host;
  } cases[] = {
      {"C:\\DATA\\MIXEDCASE.TXT", c + "/Data/MixedCase.Txt"},
      {"c:/data/mixedcase.txt", c + "/Data/MixedCase.Txt"},
      {"C:\\DATA\\NewFile.dat", c + "/Data/NewFile.dat"},
      {"C:\\NODIR\\Sub\\F.TXT", c + "/NODIR/Sub/F.TXT"},
      {"C:\\DATA\\.\\..\\DATA\\\\MIXEDCASE.TXT", c + "/Data/MixedCase.Txt"},
      {"C:\\..\\..\\WINDOWS", c + "/WINDOWS"},  // ".." stops at the root
      {"C:\\DATA\\FILE.", c + "/Data/FILE"},  // a trailing dot means no extension
      {"D:\\X.TXT", D().string() + "/X.TXT"},
      {"Z:\\TMP", "/tmp"},
      {"MIXEDCASE.TXT", c + "/MIXEDCASE.TXT"},  // relative to C:\, the current directory
  };
  for (const Case& k : cases) EXPECT_EQ(Host(k.dos), k.host) << k.dos;
}

TEST_F(DosPathTest, RefusesUnmappedDrivesAndNamesDosCannotHold) {
  for (const char* bad : {"Q:\\FILE", "", "C:\\A|B", "C:\\A<B", "C:\\A*.TXT", "1:SETUP.EXE"}) {
    EXPECT_EQ(Host(bad), "<unmapped>") << bad;
  }
  setenv("W16_DRIVE_Z", "", 1);
  // The reset makes the kernel take up the changed drive setting, so it has to follow setenv.
  w16test::ResetKernel();
  EXPECT_EQ(Host("Z:\\TMP"), "<unmapped>") << "an empty setting removes the drive";
}

TEST_F(DosPathTest, HostPathsShowThroughTheDriveThatHoldsThemMostClosely) {
  // Z: maps the host's root and so holds the folders of C: and D: too; the closest drive wins,
  // which leaves Z: only what lies outside them.
  EXPECT_EQ(Dos(C().string() + "/WINDOWS/win.ini"), "C:\\WINDOWS\\WIN.INI");
  EXPECT_EQ(Dos(D().string()), "D:\\");
  EXPECT_EQ(Dos("/usr/bin"), "Z:\\USR\\BIN");
  EXPECT_EQ(Dos(C().string() + "/a/../b/./c"), "C:\\B\\C");
  setenv("W16_DRIVE_Z", "", 1);
  w16test::ResetKernel();
  EXPECT_EQ(Dos("/usr/bin"), "<none>");
}

TEST_F(DosPathTest, EachDriveKeepsItsOwnCurrentDirectory) {
  std::filesystem::create_directories(C() / "One" / "Two");
  std::filesystem::create_directories(D() / "Other");
  char dir[128];
  ASSERT_EQ(DosChangeDir("ONE\\TWO"), 0u);
  ASSERT_EQ(DosChangeDir("D:\\OTHER"), 0u) << "changes D:'s directory, not the drive";
  EXPECT_EQ(DosGetDrive(), 3u);
  // Drive 0 means the current one; the others count from 1 for A:, so 3 is C: and 4 is D:.
  ASSERT_EQ(DosGetCurrentDir(0, dir, sizeof dir), 0u);
  EXPECT_STREQ(dir, "C:\\ONE\\TWO");
  ASSERT_EQ(DosGetCurrentDir(4, dir, sizeof dir), 0u);
  EXPECT_STREQ(dir, "D:\\OTHER");
  EXPECT_EQ(Host("D:FILE"), D().string() + "/Other/FILE") << "drive-relative path";
  // From C:\ONE\TWO, ".." leads to One, while a leading backslash starts at the root of the
  // current drive.
  EXPECT_EQ(Host("..\\X"), C().string() + "/One/X");
  EXPECT_EQ(Host("\\X"), C().string() + "/X");

  // Changing the drive brings back the directory set for D: above, so FILE resolves under Other
  // without another DosChangeDir.
  ASSERT_EQ(DosSetDrive(4), 0u);
  EXPECT_EQ(DosGetDrive(), 4u);
  EXPECT_EQ(Host("FILE"), D().string() + "/Other/FILE");
  char cwd[1024];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), (D() / "Other").string()) << "the host follows";

  // Drive 17 is Q:, which is not mapped. The last check shows that the refused calls leave D:
  // current.
  EXPECT_EQ(DosSetDrive(17), static_cast<UINT>(DOSERR_INVALID_DRIVE));
  EXPECT_EQ(DosGetCurrentDir(17, dir, sizeof dir), static_cast<UINT>(DOSERR_INVALID_DRIVE));
  EXPECT_EQ(DosChangeDir("C:\\NOWHERE"), static_cast<UINT>(DOSERR_PATH_NOT_FOUND));
  EXPECT_EQ(DosGetDrive(), 4u);
}

TEST_F(DosPathTest, StartsInTheDirectoryOfTheHost) {
  std::filesystem::create_directories(D() / "Start" / "Here");
  // The host's directory must be changed before the reset, which takes the starting drive and
  // directory from it.
  ASSERT_EQ(chdir((D() / "Start" / "Here").c_str()), 0);
  w16test::ResetKernel();
  char dir[128];
  EXPECT_EQ(DosGetDrive(), 4u);
  ASSERT_EQ(DosGetCurrentDir(0, dir, sizeof dir), 0u);
  EXPECT_STREQ(dir, "D:\\START\\HERE");
  // Neither C: nor D: holds /usr, so the start falls to Z:.
  ASSERT_EQ(chdir("/usr"), 0);
  w16test::ResetKernel();
  ASSERT_EQ(DosGetCurrentDir(0, dir, sizeof dir), 0u);
  EXPECT_STREQ(dir, "Z:\\USR");
}

TEST_F(DosPathTest, FileNamesCrossToTheHostAsUtf8) {
  // Byte C9 becomes the two UTF-8 bytes C3 89 on the host. The dot ends the escape; a hex digit
  // right after it would be read as part of it.
  HFILE f = _lcreat("C:\\CAF\xC9.TXT", 0);  // E with acute accent in Windows-1252
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  EXPECT_TRUE(std::filesystem::exists(C() / "CAF\xC3\x89.TXT"));
  EXPECT_EQ(Host("C:\\caf\xE9.txt"), C().string() + "/CAF\xC3\x89.TXT") << "accents fold too";
}

}  // namespace
