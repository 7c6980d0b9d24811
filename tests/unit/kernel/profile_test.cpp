// Profiles: lookups with Windows' rules, key lists and their counts, rewrites that keep every
// other line, deletions, damaged files, and files that cannot be written.
#include <string>

#include "kernel_fixture.h"

namespace {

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
  EXPECT_EQ(Get("windows", "Device", "", 8), "Printer") << "cut to size - 1";
  EXPECT_EQ(GetPrivateProfileInt("Options", "WinWidth", 7, "test.ini"), 504u);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Missing", 7, "test.ini"), 7u);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Quoted", 7, "test.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileInt("Options", "Inline", 7, "test.ini"), 5u);
  char none[4] = "abc";
  EXPECT_EQ(GetPrivateProfileString("Options", "Startup", "", none, 0, "test.ini"), 0);
  EXPECT_STREQ(none, "abc") << "a buffer of size 0 is not touched";
}

TEST_F(ProfileTest, ANullKeyListsTheKeysOfTheSection) {
  char buffer[128];
  int n = GetPrivateProfileString("windows", nullptr, "", buffer, sizeof buffer, "test.ini");
  EXPECT_EQ(n, 7);
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Device\0\0", 8));
  n = GetPrivateProfileString("Options", nullptr, "", buffer, sizeof buffer, "test.ini");
  EXPECT_EQ(std::string(buffer, n + 1),
            std::string("Startup\0WinWidth\0Quoted\0Single\0Half\0Empty\0Inline\0\0", 50));
  n = GetPrivateProfileString("Options", nullptr, "", buffer, 12, "test.ini");
  EXPECT_EQ(n, 10) << "a list cut to size - 2";
  EXPECT_EQ(std::string(buffer, 12), std::string("Startup\0Wi\0\0", 12));
  n = GetPrivateProfileString("Nowhere", nullptr, "none", buffer, sizeof buffer, "test.ini");
  EXPECT_EQ(std::string(buffer, n + 2), std::string("none\0\0", 6)) << "the default, as a list";
  n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "test.ini");
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Options\0windows\0options\0\0", 25));
}

TEST_F(ProfileTest, RewritesKeepCommentsBlankLinesAndOrder) {
  EXPECT_TRUE(WritePrivateProfileString("options", "WINWIDTH", "640", "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Options", "WinHeight", "480", "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("New", "Key", "v", "test.ini"));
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
  EXPECT_EQ(Get("Options", "Empty"), "");
  EXPECT_TRUE(WritePrivateProfileString("windows", nullptr, nullptr, "test.ini"));
  EXPECT_EQ(Get("windows", "Device"), "default");
  EXPECT_EQ(Ini().find("Device"), std::string::npos);
  EXPECT_NE(Ini().find("; leading comment\r\n[Options]"), std::string::npos);
  EXPECT_TRUE(WritePrivateProfileString("Gone", nullptr, nullptr, "absent.ini"));
  EXPECT_FALSE(std::filesystem::exists(C() / "WINDOWS" / "absent.ini"))
      << "deleting from a missing file creates none";
}

TEST_F(ProfileTest, DamagedFilesAreReadAsFarAsTheyMakeSense) {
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
  EXPECT_EQ(get("Open section", "A"), "1");
  EXPECT_EQ(get("Open section", "B"), "2");
  EXPECT_EQ(get("Open section", "C"), "3");
  EXPECT_EQ(get("Open section", "D"), "-") << "Ctrl-Z ends the file";
  EXPECT_EQ(get("Open section", "key"), "-");
  EXPECT_TRUE(WritePrivateProfileString("Open section", "A", "9", "bad.ini"));
  EXPECT_EQ(get("Open section", "A"), "9");
  EXPECT_NE(ReadHostFile(C() / "WINDOWS" / "BAD.INI").find("no equals sign\r\n"),
            std::string::npos);
}

TEST_F(ProfileTest, RefusedWritesLeaveTheFileAsItWas) {
  const std::string before = Ini();
  EXPECT_FALSE(WritePrivateProfileString("Options", "Startup", "1\r\n[Injected]", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("Options", "A=B", "1", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("Opt]ions", "A", "1", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("Options", "A", "1", "C:\\NODIR\\X.INI"));
  EXPECT_EQ(Ini(), before);
  std::filesystem::permissions(C() / "WINDOWS", std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
  bool written = WritePrivateProfileString("Options", "Startup", "0", "test.ini");
  std::filesystem::permissions(C() / "WINDOWS", std::filesystem::perms::owner_all);
  if (geteuid() != 0) {
    EXPECT_FALSE(written) << "a folder that takes no new file";
  }
  for (const auto& entry : std::filesystem::directory_iterator(C() / "WINDOWS")) {
    EXPECT_EQ(entry.path().filename().string().rfind(".w16", 0), std::string::npos)
        << "no temporary file is left behind";
  }
}

TEST_F(ProfileTest, WinIniAndPathsOfProfiles) {
  EXPECT_TRUE(WriteProfileString("windows", "Device", "PDF Printer,PDF,FILE:"));
  EXPECT_EQ(ReadHostFile(C() / "WINDOWS" / "WIN.INI"),
            "[windows]\r\nDevice=PDF Printer,PDF,FILE:\r\n");
  char buffer[80];
  EXPECT_EQ(GetProfileString("Windows", "device", "", buffer, sizeof buffer), 21);
  EXPECT_EQ(GetProfileInt("windows", "none", 3), 3u);
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "V", "D:\\APP.INI"));
  EXPECT_EQ(ReadHostFile(D() / "APP.INI"), "[S]\r\nK=V\r\n");
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "V", "veltamo.ini"));
  EXPECT_TRUE(std::filesystem::exists(C() / "WINDOWS" / "veltamo.ini"))
      << "a bare name lives in the Windows directory";
}

}  // namespace
