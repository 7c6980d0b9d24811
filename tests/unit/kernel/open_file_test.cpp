// OpenFile: the search order for a bare name, the full path it reports, and its other styles.
#include <cstring>
#include <string>

#include "kernel_fixture.h"

namespace {

// Each test lays out files in the host folders behind C: and D:, calls OpenFile and checks the DOS
// path or error it reports. Found folds both outcomes into one string, szPathName on success and
// "error N" from nErrCode on failure, so a single comparison tells which file won or why none did.
class OpenFileTest : public KernelTest {
 protected:
  std::string Found(const char* name, UINT style = OF_EXIST) {
    OFSTRUCT of;
    HFILE f = OpenFile(name, &of, style);
    if (f == HFILE_ERROR) return "error " + std::to_string(of.nErrCode);
    // OF_EXIST and OF_PARSE leave the caller no open handle, so closing is for the other styles.
    if (!(style & (OF_EXIST | OF_PARSE))) _lclose(f);
    return of.szPathName;
  }
};

TEST_F(OpenFileTest, ABareNameIsLookedForInWindowsOrder) {
  std::filesystem::create_directories(D() / "Work");
  ASSERT_EQ(DosChangeDir("D:\\WORK"), 0u);
  // Drives count from 1 for A:, so 4 is D:. Changing the directory of D: does not make D: current,
  // hence both calls.
  ASSERT_EQ(DosSetDrive(4), 0u);
  setenv("PATH", (D() / "bin").c_str(), 1);
  // Each place holds the file once the earlier ones have lost it.
  const std::filesystem::path places[] = {D() / "Work" / "Find.Me", C() / "WINDOWS" / "FIND.ME",
                                          C() / "WINDOWS" / "SYSTEM" / "find.me",
                                          D() / "bin" / "FIND.ME"};
  for (const auto& place : places) WriteHostFile(place, "x");
  // The reported path is in capitals whatever the host's spelling, and "find.me" matches "Find.Me"
  // on disk.
  const char* expected[] = {"D:\\WORK\\FIND.ME", "C:\\WINDOWS\\FIND.ME",
                            "C:\\WINDOWS\\SYSTEM\\FIND.ME", "D:\\BIN\\FIND.ME"};
  for (size_t i = 0; i < std::size(places); ++i) {
    EXPECT_EQ(Found("find.me"), expected[i]);
    std::filesystem::remove(places[i]);
  }
  EXPECT_EQ(Found("find.me"), "error 2");
}

TEST_F(OpenFileTest, TheProgramsOwnDirectoryComesBeforePath) {
  char exe[1024];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  // readlink writes no terminator; the buffer was offered one byte short to leave room for it.
  exe[n] = 0;
  std::filesystem::path own = std::filesystem::path(exe).parent_path();
  std::string name = std::filesystem::path(exe).filename().string();
  setenv("PATH", "/usr/bin", 1);
  OFSTRUCT of;
  ASSERT_NE(OpenFile(name.c_str(), &of, OF_EXIST), HFILE_ERROR);
  char dos[1024];
  // The place of the test binary is not fixed, so the expected path is converted from the host
  // path.
  ASSERT_TRUE(W16DosPathOfHost(exe, dos, sizeof dos));
  EXPECT_STREQ(of.szPathName, dos);
}

TEST_F(OpenFileTest, TheEnvironmentShowsPathInDosForm) {
  setenv("PATH", (D().string() + "/tools:/usr/bin::/no\x01where").c_str(), 1);
  setenv("W16_DRIVE_Z", "", 1);
  // Forgets the drives read so far, so that the next use reads the settings again.
  w16test::ResetKernel();
  DosGetDrive();  // the drives are read now, without Z:
  setenv("W16_DRIVE_Z", "/", 1);
  std::string path;
  // The block is a run of zero-terminated strings closed by an empty one, so p steps over each
  // string and its zero.
  for (const char* p = GetDOSEnvironment(); *p; p += std::strlen(p) + 1) {
    if (std::strncmp(p, "PATH=", 5) == 0) path = p + 5;
  }
  EXPECT_EQ(path, "D:\\TOOLS") << "folders no drive holds are left out";
  w16test::ResetKernel();
  for (const char* p = GetDOSEnvironment(); *p; p += std::strlen(p) + 1) {
    if (std::strncmp(p, "PATH=", 5) == 0) path = p + 5;
  }
  // With Z: at the host's root, /usr/bin gets a DOS form. The empty entry and the one with a
  // control byte are still dropped.
  EXPECT_EQ(path, "D:\\TOOLS;Z:\\USR\\BIN");
}

TEST_F(OpenFileTest, CreateMakesTheFileInTheCurrentDirectoryOnly) {
  WriteHostFile(C() / "WINDOWS" / "VELTAMO.CAL", "old");
  std::filesystem::create_directories(D() / "Here");
  ASSERT_EQ(DosChangeDir("D:\\HERE"), 0u);
  ASSERT_EQ(DosSetDrive(4), 0u);
  EXPECT_EQ(Found("veltamo.cal", OF_READWRITE), "C:\\WINDOWS\\VELTAMO.CAL") << "found by search";
  EXPECT_EQ(Found("veltamo.cal", OF_CREATE | OF_WRITE), "D:\\HERE\\VELTAMO.CAL");
  EXPECT_TRUE(std::filesystem::exists(D() / "Here" / "veltamo.cal")) << "created as written";
  EXPECT_EQ(ReadHostFile(C() / "WINDOWS" / "VELTAMO.CAL"), "old");
  EXPECT_EQ(Found("veltamo.cal", OF_READ), "D:\\HERE\\VELTAMO.CAL") << "now first in order";
}

TEST_F(OpenFileTest, ParseDeleteAndReopen) {
  // ".." is resolved in the text alone: this test makes no folder A.
  EXPECT_EQ(Found("C:\\A\\..\\NEW.TXT", OF_PARSE), "C:\\NEW.TXT");
  EXPECT_FALSE(std::filesystem::exists(C() / "NEW.TXT")) << "parsing touches nothing";

  WriteHostFile(C() / "GONE.TXT", "x");
  OFSTRUCT of;
  EXPECT_EQ(OpenFile("C:\\GONE.TXT", &of, OF_DELETE), 1);
  EXPECT_FALSE(std::filesystem::exists(C() / "GONE.TXT"));
  EXPECT_EQ(OpenFile("C:\\GONE.TXT", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);

  WriteHostFile(C() / "AGAIN.TXT", "again");
  ASSERT_NE(OpenFile("C:\\AGAIN.TXT", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.fFixedDisk, 1);
  // OF_REOPEN takes the path from the OFSTRUCT, so the name may be null, but an earlier successful
  // call must have filled the structure.
  HFILE f = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  char text[8] = {};
  EXPECT_EQ(_lread(f, text, 7), 5u);
  EXPECT_STREQ(text, "again");
  _lclose(f);
}

TEST_F(OpenFileTest, FailuresCarryTheDosCode) {
  EXPECT_EQ(Found("C:\\NODIR\\X.TXT", OF_READ), "error 3");
  EXPECT_EQ(Found("C:\\NODIR\\X.TXT", OF_CREATE), "error 3");
  EXPECT_EQ(Found("C:\\NONE.TXT", OF_READ), "error 2");
  // A missing drive gives 3, path not found, just as a missing folder does; 2 is kept for a
  // missing file in a folder that exists.
  EXPECT_EQ(Found("Q:\\NONE.TXT", OF_EXIST), "error 3");
  w16test::FailOpen(1);
  EXPECT_EQ(Found("C:\\WINDOWS\\NEW.INI", OF_CREATE), "error 5");
}

}  // namespace
