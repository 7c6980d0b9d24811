// InfLoad on real files: its search order, the 64 KB limit, memory failures, the current
// description.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "inf_text.h"

namespace {

class Load : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/w16-load-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    std::filesystem::create_directories(root + "/root");
    std::filesystem::create_directories(root + "/onpath");
    setenv("W16_ROOT", (root + "/root").c_str(), 1);
    setenv("W16_DRIVE_D", (root + "/onpath").c_str(), 1);
    w16test::ResetKernel();
    InfCurrent = nullptr;
    strcpy(DestinationDir, "C:\\VELTAMO");
  }
  void TearDown() override {
    InfCurrent = nullptr;
    std::filesystem::remove_all(root);
  }
  void Write(const char* dosPath, const std::string& content) {
    char host[1024];
    ASSERT_TRUE(W16HostPath(dosPath, host, sizeof host));
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    std::ofstream(host, std::ios::binary) << content;
  }
  // The first line of the description's only section, or "<none>".
  static std::string FirstLine(SetupDescription d) {
    LPCSTR line = d ? InfFindSection(d, "s") : nullptr;
    return line ? line : "<none>";
  }
  std::string root;
};

TEST_F(Load, ReadsTheFileIntoItsCompactedText) {
  const std::string file = "; head\r\n[s]\r\n a = \"b c\" \r\n\r\n[t]\nx\n";
  Write("C:\\SETUP\\APPSETUP.INF", file);
  SetupDescription d = InfLoad("C:\\SETUP\\APPSETUP.INF");
  ASSERT_NE(d, nullptr);
  std::vector<char> expected = CompactText(file);
  EXPECT_EQ(std::string(d, expected.size()), std::string(expected.begin(), expected.end()));
  EXPECT_EQ(InfCurrent, d);
  InfFree(d);
  EXPECT_EQ(InfCurrent, nullptr);
}

TEST_F(Load, SearchesTheSystemFolderThenDestinationThenPath) {
  Write("C:\\VELTAMO\\SYSTEM\\A.INF", "[s]\nsystem\n");
  Write("C:\\VELTAMO\\A.INF", "[s]\ndestination\n");
  Write("C:\\VELTAMO\\B.INF", "[s]\ndestination\n");
  Write("D:\\C.INF", "[s]\npath\n");
  char host[1024];
  ASSERT_TRUE(W16HostPath("D:\\", host, sizeof host));
  std::string path = std::string("/nonexistent-dir:") + host + ":" + getenv("PATH");
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(FirstLine(InfLoad("A.INF")), "system");
  EXPECT_EQ(FirstLine(InfLoad("B.INF")), "destination");
  EXPECT_EQ(FirstLine(InfLoad("C.INF")), "path");
  EXPECT_EQ(InfLoad("MISSING.INF"), nullptr);
}

TEST_F(Load, TheFirstDescriptionStaysCurrent) {
  Write("C:\\ONE.INF", "[s]\none\n");
  Write("C:\\TWO.INF", "[s]\ntwo\n");
  SetupDescription one = InfLoad("C:\\ONE.INF");
  SetupDescription two = InfLoad("C:\\TWO.INF");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(InfCurrent, one);
  EXPECT_EQ(FirstLine(InfCurrent), "one");
  EXPECT_EQ(FirstLine(two), "two");
}

// The length is a 16-bit number to the reader: 64 KB or more is refused, not read wrapped around.
TEST_F(Load, RefusesAFileOf64KBOrMore) {
  std::string body = "[s]\nfirst\n";
  std::string file = body + std::string(0xFFFF - body.size() - 1, ' ') + "\n";
  ASSERT_EQ(file.size(), 0xFFFFu);
  Write("C:\\MAX.INF", file);
  EXPECT_EQ(FirstLine(InfLoad("C:\\MAX.INF")), "first");
  Write("C:\\BIG.INF", file + "\n");
  EXPECT_EQ(InfLoad("C:\\BIG.INF"), nullptr);
  Write("C:\\HUGE.INF",
        file + std::string(0x10000 - file.size() + 12, '\n'));  // 65548: wraps to 12
  EXPECT_EQ(InfLoad("C:\\HUGE.INF"), nullptr);
}

TEST_F(Load, GivesNoneWithoutMemoryAndKeepsNoBlock) {
  Write("C:\\A.INF", "[s]\nx\n");
  int blocks = w16test::LiveGlobalBlocks();
  for (int n : {1, 2}) {
    w16test::FailAllocation(n);
    EXPECT_EQ(InfLoad("C:\\A.INF"), nullptr) << "allocation " << n;
    EXPECT_EQ(w16test::LiveGlobalBlocks(), blocks) << "allocation " << n;
  }
  // Without the memory for its index the description is still loaded, and scanned.
  w16test::FailAllocation(3);
  SetupDescription d = InfLoad("C:\\A.INF");
  EXPECT_EQ(InfIndexOf(d), nullptr);
  EXPECT_EQ(FirstLine(d), "x");
  InfFree(d);
  w16test::FailAllocation(0);
  d = InfLoad("C:\\A.INF");
  EXPECT_NE(InfIndexOf(d), nullptr);
  EXPECT_EQ(w16test::LiveGlobalBlocks(), blocks + 1);  // the read buffer is freed, the text kept
  InfFree(d);
  EXPECT_EQ(InfIndexOf(d), nullptr);
  EXPECT_EQ(w16test::LiveGlobalBlocks(), blocks);
}

// The index answers every section search as the scan of the text does, in the corners of the
// scan's rules too: folding, the first of repeated headers, empty sections, "]" inside a name,
// text after the "]", and the stop at a 0x1A; and every value's search as the walk of the section
// does: folding, the first of repeated keys, blanks in an open quote before "=", keys that start
// others, a line without "=", an "=" first on its line.
TEST_F(Load, TheIndexAnswersAsThePlainScan) {
  const char* files[] = {
      "; comment first\n[Data]\ndefdir=C:\\V\n[data]\nsecond\n[disks]\n1=.\n",
      "[empty]\n; nothing\n[empty]\nlate\n[full]\nx\n[last]\n",
      "\n[a]b]\none\n[a]\ntwo\n[a]b]c]\nthree\n[]\nnone\n[]]\nbracket\n",
      "[a[]\nbrace\n[A{]\nagain\n[x@]\nat\n[X`]\ngrave\n",
      "[before]\n1\n[cut]\x1a\n[after]\n2\n",
      "[before]\n1\n[stop]\n\x1a\n[after]\n2\n",
      "[mid]\nline\x1awith\n[after]\n2\n",
      "[s] trailing words\nx\n[s]\ny\n[t]",
      "[",
      "",
      "[k]\nkey=1\nKEY=2\nkeys=3\nke=4\nnothing\n=5\nk@=6\nk`=7\n[k]\nkey=8\n[l]\nkey=9\n",
      ("[q]\n\"open  =0\n\"open\t=1\n\"a b\"=1\n\"a  \"  =2\n\"a \" x=3\n"
       "x\"   \"=4\na=b=c\n[r]\n\"\" =5\n"),
  };
  for (const char* file : files) {
    Write("C:\\A.INF", file);
    SetupDescription loaded = InfLoad("C:\\A.INF");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(InfIndexOf(loaded), nullptr);
    std::vector<char> plain = CompactText(file);
    EXPECT_EQ(IndexScanDifferences(loaded, plain, SectionNames(plain)), "") << file;
    EXPECT_EQ(ValueScanDifferences(loaded, plain, SectionNames(plain), KeyNames(plain)), "") << file;
    InfFree(loaded);
  }
}

}  // namespace
