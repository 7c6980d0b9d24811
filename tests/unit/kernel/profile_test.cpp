// Profiles: lookups with Windows' rules, key lists and their counts, rewrites that keep every
// other line, deletions, damaged files, files that cannot be read or written, linked files,
// leftovers of a killed writer and writers at the same time.
#include <algorithm>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "kernel_fixture.h"

namespace {

// SetUp writes a TEST.INI full of awkward cases: two sections whose names differ only in case,
// blanks around a key, paired and unpaired quotes, an empty value and a comment ahead of a
// section. Tests then look at it from two sides: Get asks the profile functions, while Ini returns
// the raw bytes, which show what a rewrite did to the lines nobody asked about.
class ProfileTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    WriteHostFile(C() / "WINDOWS" / "TEST.INI",
                  "; leading comment\r\n"
                  "[Options]\r\n"
                  "Startup=1\r\n"
                  "  WinWidth  =  504  \r\n"
                  "Quoted=\"  spaced  \"\r\n"
                  "Single='x'\r\n"
                  "Half=\"open\r\n"
                  "Empty=\r\n"
                  "Inline=5 ; not a comment\r\n"
                  "\r\n"
                  "; about the next section\r\n"
                  "[windows]\r\n"
                  "Device=Printer A,DRV1,LPT1:\r\n"
                  "[options]\r\n"
                  "Startup=2\r\n");
  }
  // The size passed must not exceed the 80 bytes of the local buffer. Each call also checks that
  // the returned count is the text's length without its terminator.
  std::string Get(const char* section, const char* key, const char* def = "default",
                  int size = 80) {
    char buffer[80];
    int n = GetPrivateProfileString(section, key, def, buffer, size, "test.ini");
    EXPECT_EQ(n, lstrlen(buffer));
    return buffer;
  }
  std::string Ini() { return ReadHostFile(C() / "WINDOWS" / "TEST.INI"); }
};

TEST_F(ProfileTest, ReadsValuesAsWindowsDoes) {
  // An opening quote without its partner stays part of the value, a key with nothing after "="
  // gives "" and not the default, and blanks around the section name asked for are ignored.
  struct Case {
    const char* section;
    const char* key;
    std::string value;
  } cases[] = {
      {"Options", "Startup", "1"},  // the first of two sections of that name
      {"OPTIONS", "winwidth", "504"},  // names without case, blanks trimmed
      {"Options", "Quoted", "  spaced  "},  // one pair of quotes removed
      {"Options", "Single", "x"},
      {"Options", "Half", "\"open"},
      {"Options", "Empty", ""},
      {"Options", "Inline", "5 ; not a comment"},
      {"Options", "Missing", "default"},
      {"Nowhere", "Startup", "default"},
      {" windows ", "Device", "Printer A,DRV1,LPT1:"},
  };
  for (const Case& k : cases) EXPECT_EQ(Get(k.section, k.key), k.value) << k.key;
  EXPECT_EQ(Get("Options", "Missing", nullptr), "");
  // Size 8 leaves room for 7 characters and the terminator, which is exactly "Printer".
  EXPECT_EQ(Get("windows", "Device", "", 8), "Printer") << "cut to size - 1";
  EXPECT_EQ(GetPrivateProfileInt("Options", "WinWidth", 7, "test.ini"), 504u);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Missing", 7, "test.ini"), 7u);
  // The default stands in for a missing key, not for a value without a number: the quoted text
  // gives 0, not 7. Digits count up to the first other character, so "5 ; not a comment" gives 5.
  EXPECT_EQ(GetPrivateProfileInt("Options", "Quoted", 7, "test.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Inline", 7, "test.ini"), 5u);
  char none[4] = "abc";
  EXPECT_EQ(GetPrivateProfileString("Options", "Startup", "", none, 0, "test.ini"), 0);
  EXPECT_STREQ(none, "abc") << "a buffer of size 0 is not touched";
}

TEST_F(ProfileTest, ANullKeyListsTheKeysOfTheSection) {
  char buffer[128];
  int n = GetPrivateProfileString("windows", nullptr, "", buffer, sizeof buffer, "test.ini");
  // The count takes in the zero after each key but not the one that closes the list: "Device" and
  // its zero make 7. Comparing n + 1 bytes therefore covers the closing zero too.
  EXPECT_EQ(n, 7);
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Device\0\0", 8));
  n = GetPrivateProfileString("Options", nullptr, "", buffer, sizeof buffer, "test.ini");
  // The length is spelled out because the literal contains zeros. "Startup" is listed once, so the
  // keys of the later [options] are not merged in.
  EXPECT_EQ(std::string(buffer, n + 1),
            std::string("Startup\0WinWidth\0Quoted\0Single\0Half\0Empty\0Inline\0\0", 50));
  n = GetPrivateProfileString("Options", nullptr, "", buffer, 12, "test.ini");
  // Two bytes are kept for the closing zeros: "Startup", its zero and "Wi" fill 10 of the 12
  // bytes, even though that cuts a key in half.
  EXPECT_EQ(n, 10) << "a list cut to size - 2";
  EXPECT_EQ(std::string(buffer, 12), std::string("Startup\0Wi\0\0", 12));
  n = GetPrivateProfileString("Nowhere", nullptr, "none", buffer, sizeof buffer, "test.ini");
  // Here the count is 4, the bare length of "none", so n + 2 bytes are needed to see both zeros.
  EXPECT_EQ(std::string(buffer, n + 2), std::string("none\0\0", 6)) << "the default, as a list";
  // A null section lists section names. Both spellings of the doubled section appear, since the
  // list is not made unique.
  n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "test.ini");
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Options\0windows\0options\0\0", 25));
}

TEST_F(ProfileTest, RewritesKeepCommentsBlankLinesAndOrder) {
  // "options" matches the first section of that name without regard to case, so [Options] is
  // changed and the later [options] keeps its Startup=2.
  EXPECT_TRUE(WritePrivateProfileString("options", "WINWIDTH", "640", "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Options", "WinHeight", "480", "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("New", "Key", "v", "test.ini"));
  // Comparing the whole file shows any line that moved or changed. The rewritten line loses its
  // blanks around the key and "=", and the new section is set off by an added blank line.
  EXPECT_EQ(Ini(),
            "; leading comment\r\n"
            "[Options]\r\n"
            "Startup=1\r\n"
            "WinWidth=640\r\n"  // the key keeps the file's spelling
            "Quoted=\"  spaced  \"\r\n"
            "Single='x'\r\n"
            "Half=\"open\r\n"
            "Empty=\r\n"
            "Inline=5 ; not a comment\r\n"
            "WinHeight=480\r\n"  // after the section's last key, before its blank line
            "\r\n"
            "; about the next section\r\n"
            "[windows]\r\n"
            "Device=Printer A,DRV1,LPT1:\r\n"
            "[options]\r\n"
            "Startup=2\r\n"
            "\r\n"
            "[New]\r\n"
            "Key=v\r\n");
  EXPECT_EQ(Get("Options", "WinWidth"), "640");
}

TEST_F(ProfileTest, NullValueDeletesTheKeyAndNullKeyTheSection) {
  EXPECT_TRUE(WritePrivateProfileString("Options", "Half", nullptr, "test.ini"));
  EXPECT_EQ(Get("Options", "Half"), "default");
  // The neighbour of the deleted key is still there: "" means present but empty, whereas a deleted
  // key would give "default".
  EXPECT_EQ(Get("Options", "Empty"), "");
  EXPECT_TRUE(WritePrivateProfileString("windows", nullptr, nullptr, "test.ini"));
  EXPECT_EQ(Get("windows", "Device"), "default");
  // The raw text is searched because a lookup under a missing section would not notice a Device
  // line left behind under another one.
  EXPECT_EQ(Ini().find("Device"), std::string::npos);
  EXPECT_NE(Ini().find("; leading comment\r\n[Options]"), std::string::npos);
  EXPECT_TRUE(WritePrivateProfileString("Gone", nullptr, nullptr, "absent.ini"));
  EXPECT_FALSE(std::filesystem::exists(C() / "WINDOWS" / "absent.ini"))
      << "deleting from a missing file creates none";
}

TEST_F(ProfileTest, DamagedFilesAreReadAsFarAsTheyMakeSense) {
  // The length is passed because the text holds a zero byte, at which a plain C string would end.
  // The literal is split after \x1A so that the D behind it is not taken as a further hex digit.
  WriteHostFile(C() / "WINDOWS" / "BAD.INI",
                std::string("garbage before any section\n"
                            "key=outside\n"
                            "[Open section\n"
                            "A=1\r"
                            "=no key\n"
                            "B=2\0hidden\n"
                            "no equals sign\n"
                            "C=3\x1A"
                            "D=after the end\n",
                            96));
  char buffer[64];
  auto get = [&](const char* section, const char* key) {
    GetPrivateProfileString(section, key, "-", buffer, sizeof buffer, "bad.ini");
    return std::string(buffer);
  };
  // Two repairs are at work: a header without its "]" still opens the section, and a lone carriage
  // return ends a line, so "=no key" is not part of A's value.
  EXPECT_EQ(get("Open section", "A"), "1");
  // The value stops at the zero byte; the rest of that line is not returned.
  EXPECT_EQ(get("Open section", "B"), "2");
  EXPECT_EQ(get("Open section", "C"), "3");
  EXPECT_EQ(get("Open section", "D"), "-") << "Ctrl-Z ends the file";
  // A key ahead of the first header belongs to no section, so it is not found in this one.
  EXPECT_EQ(get("Open section", "key"), "-");
  EXPECT_TRUE(WritePrivateProfileString("Open section", "A", "9", "bad.ini"));
  EXPECT_EQ(get("Open section", "A"), "9");
  // A line that makes no sense to a lookup still survives the rewrite; just its line end becomes
  // CR LF.
  EXPECT_NE(ReadHostFile(C() / "WINDOWS" / "BAD.INI").find("no equals sign\r\n"),
            std::string::npos);
}

TEST_F(ProfileTest, RefusedWritesLeaveTheFileAsItWas) {
  const std::string before = Ini();
  // A line break in the value would start a new line, here even a new section. In the same way "="
  // in a key or "]" in a section name would be read back as something else, so these are refused
  // before the file is touched.
  EXPECT_FALSE(WritePrivateProfileString("Options", "Startup", "1\r\n[Injected]", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("Options", "A=B", "1", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("Opt]ions", "A", "1", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("Options", "A", "1", "C:\\NODIR\\X.INI"));
  EXPECT_EQ(Ini(), before);
  // Without write permission on the folder, TEST.INI can still be read but no new file can be made
  // beside it.
  std::filesystem::permissions(C() / "WINDOWS", std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
  bool written = WritePrivateProfileString("Options", "Startup", "0", "test.ini");
  // Permissions are restored before any check, so the folder is usable again whatever the result.
  std::filesystem::permissions(C() / "WINDOWS", std::filesystem::perms::owner_all);
  // The super-user is not held back by permission bits, so the result is checked for ordinary
  // users alone.
  if (geteuid() != 0) {
    EXPECT_FALSE(written) << "a folder that takes no new file";
  }
  for (const auto& entry : std::filesystem::directory_iterator(C() / "WINDOWS")) {
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a test for the prefix.
    EXPECT_EQ(entry.path().filename().string().rfind(".w16", 0), std::string::npos)
        << "no temporary file is left behind";
  }
}

// Runs fn as an ordinary user: the host's super-user reads every file, whatever its permissions.
// The test's folders are opened to that user for the time.
void AsOrdinaryUser(const std::filesystem::path& top, const std::function<void()>& fn) {
  // An ordinary user already meets the permissions as they are, so nothing has to be switched.
  if (geteuid() != 0) return fn();
  using std::filesystem::perms;
  for (auto folder : {top, top / "drive_c", top / "drive_c" / "WINDOWS"})
    std::filesystem::permissions(folder, perms::all);
  // Just the effective user changes; the real one stays the super-user, which is what allows the
  // switch back. fn has to return normally for that to happen. A fatal assertion inside it leaves
  // only fn, so the user is still restored.
  ASSERT_EQ(seteuid(65534), 0);
  fn();
  ASSERT_EQ(seteuid(0), 0);
}

TEST_F(ProfileTest, AProfileThatCannotBeReadIsNeverReplaced) {
  // A folder in its place, and (as an ordinary user) a file without read permission, also one
  // that could be written.
  std::filesystem::path ini = C() / "WINDOWS" / "TEST.INI";
  std::filesystem::remove(ini);
  std::filesystem::create_directory(ini);
  // If a failed read were taken for an empty profile, the write would put a file with one key in
  // the folder's place.
  EXPECT_FALSE(WritePrivateProfileString("Options", "Startup", "0", "test.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(ini));
  std::filesystem::remove(ini);
  WriteHostFile(ini, "[Options]\r\nStartup=1\r\n");
  // With 0000 the file can be neither read nor written. 0200 is the harder case: a write would be
  // allowed, but the old contents could not be carried over, and Startup would be lost.
  for (mode_t mode : {0000, 0200}) {
    chmod(ini.c_str(), mode);
    AsOrdinaryUser(top, [&] { EXPECT_FALSE(WritePrivateProfileString("Options", "WinWidth", "640", "test.ini")) << mode; });
    struct stat st;
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    // An unchanged mode shows that no new file took the place of the old one.
    EXPECT_EQ(st.st_mode & 07777, mode);
    // The file must be readable again before Ini can compare its contents.
    chmod(ini.c_str(), 0644);
    EXPECT_EQ(Ini(), "[Options]\r\nStartup=1\r\n");
  }
}

TEST_F(ProfileTest, AReadOnlyProfileIsNotRewritten) {
  const std::string before = Ini();
  std::filesystem::path ini = C() / "WINDOWS" / "TEST.INI";
  chmod(ini.c_str(), 0444);
  // There is no exception for the super-user here, though the host would let that user write to a
  // 0444 file. The refusal must therefore follow from the file's mode and not from a failed open.
  EXPECT_FALSE(WritePrivateProfileString("Options", "Startup", "0", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("Options", nullptr, nullptr, "test.ini"));
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(std::filesystem::status(ini).permissions() & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

TEST_F(ProfileTest, ALinkedProfileIsWrittenWhereTheLinkLeads) {
  // The link stays a link; one that leads to no file yet makes the file there.
  std::filesystem::path real = top / "elsewhere" / "REAL.INI";
  WriteHostFile(real, "[Options]\r\nStartup=1\r\n");
  // A relative target counts from the folder that holds the link: two levels up from
  // drive_c/WINDOWS is top. Resolving it from the process's current directory would miss the file.
  std::filesystem::create_symlink("../../elsewhere/REAL.INI", C() / "WINDOWS" / "LINKED.INI");
  std::filesystem::create_symlink(top / "elsewhere" / "NEW.INI", C() / "WINDOWS" / "DANGLING.INI");
  EXPECT_TRUE(WritePrivateProfileString("Options", "WinWidth", "640", "linked.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Options", "WinWidth", "640", "dangling.ini"));
  // is_symlink looks at the link itself. Putting a new file under the link's name would turn it
  // into a plain file and leave the real profile stale.
  EXPECT_TRUE(std::filesystem::is_symlink(C() / "WINDOWS" / "LINKED.INI"));
  EXPECT_TRUE(std::filesystem::is_symlink(C() / "WINDOWS" / "DANGLING.INI"));
  EXPECT_EQ(ReadHostFile(real), "[Options]\r\nStartup=1\r\nWinWidth=640\r\n");
  // A profile that starts out empty gets no blank line ahead of its first section.
  EXPECT_EQ(ReadHostFile(top / "elsewhere" / "NEW.INI"), "[Options]\r\nWinWidth=640\r\n");
}

TEST_F(ProfileTest, WhatAKilledWriterLeftIsReused) {
  // The writer's new version of TEST.INI, as a kill in the middle of writing it leaves it.
  std::filesystem::path left = C() / "WINDOWS" / ".w16-profile-TEST.INI";
  WriteHostFile(left, "[Options]\r\nStart");
  // Writing several times shows that the leftover blocks neither the first write nor the later
  // ones. Startup must still come from TEST.INI, not from the truncated text.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(WritePrivateProfileString("Options", "N", std::to_string(i).c_str(), "test.ini"));
  EXPECT_EQ(Get("Options", "N"), "4");
  EXPECT_EQ(Get("Options", "Startup"), "1");
  for (const auto& entry : std::filesystem::directory_iterator(C() / "WINDOWS"))
    EXPECT_EQ(entry.path().filename().string().rfind(".w16", 0), std::string::npos) << entry.path();
}

TEST_F(ProfileTest, WritersAtTheSameTimeLoseNoChange) {
  // Programs share WIN.INI: each of four processes writes its own keys into one profile at once.
  constexpr int kWriters = 4, kKeys = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      bool ok = true;
      for (int k = 0; k < kKeys; ++k) {
        std::string key = std::string("W").append(std::to_string(w)).append("K").append(std::to_string(k));
        // The write stands left of && so that it runs even after an earlier failure.
        ok = WritePrivateProfileString("Shared", key.c_str(), "1", "test.ini") && ok;
      }
      // _exit ends the child on the spot; returning would let it run the rest of the test and the
      // fixture's cleanup on folders the parent still uses.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    // All writers must have ended before the keys are counted.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  char keys[8192];
  int n = GetPrivateProfileString("Shared", nullptr, "", keys, sizeof keys, "test.ini");
  // Each listed key brings one zero and the closing zero lies outside n, so the zeros count the
  // keys: 4 * 40 = 160. The list takes 920 bytes, well within the buffer, so none is cut off.
  EXPECT_EQ(std::count(keys, keys + n, '\0'), kWriters * kKeys);
}

TEST_F(ProfileTest, WinIniAndPathsOfProfiles) {
  EXPECT_TRUE(WriteProfileString("windows", "Device", "PDF Printer,PDF,FILE:"));
  EXPECT_EQ(ReadHostFile(C() / "WINDOWS" / "WIN.INI"),
            "[windows]\r\nDevice=PDF Printer,PDF,FILE:\r\n");
  char buffer[80];
  // 21 is the length of "PDF Printer,PDF,FILE:" without the terminator.
  EXPECT_EQ(GetProfileString("Windows", "device", "", buffer, sizeof buffer), 21);
  EXPECT_EQ(GetProfileInt("windows", "none", 3), 3u);
  // A name with a drive is used as it stands and does not go to the Windows directory.
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "V", "D:\\APP.INI"));
  EXPECT_EQ(ReadHostFile(D() / "APP.INI"), "[S]\r\nK=V\r\n");
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "V", "veltamo.ini"));
  EXPECT_TRUE(std::filesystem::exists(C() / "WINDOWS" / "veltamo.ini"))
      << "a bare name lives in the Windows directory";
}

}  // namespace
