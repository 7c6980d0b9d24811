// The installer's path texts and the resolution of disk prefixes through the disks section.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "inf_text.h"

namespace {

// One row of the join table: path is copied to a writable buffer, name is appended there in place,
// and result is what the buffer must then hold.
struct AppendCase {
  const char* path;
  const char* name;
  const char* result;
};

TEST(AppendPathName, JoinsWithOneSeparator) {
  // No separator is added after a backslash, a slash or a drive's colon, so "A:" gives the
  // drive-relative A:SETUP.EXE, while an empty path does get a backslash. Leading ".\" and "./"
  // pieces of the name are dropped, but ".." is kept as written.
  const AppendCase cases[] = {
      {"A:\\DISK1", "SETUP.EXE", "A:\\DISK1\\SETUP.EXE"},
      {"A:\\", "SETUP.EXE", "A:\\SETUP.EXE"},
      {"A:", "SETUP.EXE", "A:SETUP.EXE"},
      {"A:/x/", "Y", "A:/x/Y"},
      {"", "SETUP.EXE", "\\SETUP.EXE"},
      {"A:\\", ".\\DISK2", "A:\\DISK2"},
      {"A:\\", "./.\\DISK2", "A:\\DISK2"},
      {"A:\\X", "B:SUB", "A:\\X\\SUB"},  // the name's drive is dropped
      {"A:\\X", ".", "A:\\X"},
      {"A:\\X", ".\\", "A:\\X"},
      {"A:\\X", "", "A:\\X"},
      {"A:\\X", "..\\Y", "A:\\X\\..\\Y"},
  };
  for (const AppendCase& c : cases) {
    char path[64];
    strcpy(path, c.path);
    EXPECT_TRUE(AppendPathName(path, sizeof path, c.name));
    EXPECT_STREQ(path, c.result) << c.path << " + " << c.name;
  }
}

TEST(AppendPathName, RefusesWhatDoesNotFitAndKeepsThePath) {
  // A:\DIR\NA is 9 characters and its zero, just the 10 bytes here. The refused call must leave
  // the path whole, since the next one appends to the same buffer.
  char path[10] = "A:\\DIR";
  EXPECT_FALSE(AppendPathName(path, sizeof path, "NAME"));  // A:\DIR\NAME needs 12 bytes
  EXPECT_STREQ(path, "A:\\DIR");
  EXPECT_TRUE(AppendPathName(path, sizeof path, "NA"));  // exactly fills it
  EXPECT_STREQ(path, "A:\\DIR\\NA");
}

TEST(PathParts, NameAndDirectory) {
  // The separator before the name goes with it, except a root's: A:\DISK1\SETUP.EXE leaves
  // A:\DISK1, but A:\SETUP.EXE leaves A:\. A colon also ends the directory and stays.
  const struct {
    const char* path;
    const char* name;
    const char* directory;
  } cases[] = {
      {"A:\\DISK1\\SETUP.EXE", "SETUP.EXE", "A:\\DISK1"},
      {"A:\\SETUP.EXE", "SETUP.EXE", "A:\\"},
      {"SETUP.EXE", "SETUP.EXE", ""},
      {"A:SETUP.EXE", "SETUP.EXE", "A:"},
      {"A:/D/F", "F", "A:/D"},
      {"\\F", "F", "\\"},
      {"A:\\DIR\\", "", "A:\\DIR"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(FileNamePart(c.path), c.name) << c.path;
    char path[64];
    strcpy(path, c.path);
    TrimToDirectory(path);
    EXPECT_STREQ(path, c.directory) << c.path;
  }
}

TEST(PathContains, FindsTheRelativeNameAnywhere) {
  EXPECT_TRUE(PathContains("B:\\DISK2", ".\\DISK2"));
  EXPECT_TRUE(PathContains("b:\\disk2\\x", "DISK2"));
  EXPECT_TRUE(PathContains("A:\\", ""));
  // Once ".\" is skipped nothing is left to look for, which counts as found; the lone "." below is
  // not skipped.
  EXPECT_TRUE(PathContains("A:\\", ".\\"));
  EXPECT_FALSE(PathContains("A:\\", ".\\DISK2"));
  EXPECT_FALSE(PathContains("A:\\DISK", "DISK2"));
  EXPECT_FALSE(PathContains("A:\\", "."));
  EXPECT_FALSE(PathContains("A:\\X\nDISK2", "DISK2"));  // the scan ends at a line feed
  EXPECT_FALSE(PathContains("A:\\\xE9", "\xC9"));       // only A to Z fold
}

class DiskPrefix : public testing::Test {
 protected:
  void SetUp() override {
    // CompactText leaves out the last byte, here only the final line feed, so key 4 keeps its
    // whole value.
    text = CompactText(
        "[disks]\n1=.,\"Disk 1\"\n2=.\\DISK2,\"Disk 2\"\nb=D:\\ELEVEN,\"Disk 11\"\n3=,\"Three\"\n"
        "4=C:\\VERYLONGDIRECTORYNAME\\ANOTHERVERYLONGDIRECTORYNAME\\ANDYETANOTHERONE,x\n");
    // InfCurrent points into the vector's own storage, so text must not be resized or replaced
    // while a test runs.
    InfCurrent = text.data();
    strcpy(SourceDir, "A:\\");
    strcpy(DestinationDir, "C:\\VELTAMO");
  }
  void TearDown() override { InfCurrent = nullptr; }
  // The mark keeps a refusal apart from a path that resolves to an empty text.
  std::string Resolve(const char* spec) {
    char path[MAX_SPEC + 1];
    return ResolvePath(spec, path, sizeof path) ? path : "<refused>";
  }
  std::vector<char> text;
};

TEST_F(DiskPrefix, ResolvesEachKindOfSpecification) {
  EXPECT_EQ(Resolve("0:"), "C:\\VELTAMO");
  EXPECT_EQ(Resolve("0:HELP"), "C:\\VELTAMO\\HELP");
  EXPECT_EQ(Resolve("1:VELTAMO.EXE"), "A:\\VELTAMO.EXE");
  EXPECT_EQ(Resolve("2:SAMPLE.CAL"), "A:\\DISK2\\SAMPLE.CAL");
  EXPECT_EQ(Resolve("3:X"), "A:\\X");  // an empty directory is SourceDir
  EXPECT_EQ(Resolve("b:X"), "D:\\ELEVEN\\X");
  EXPECT_EQ(Resolve("B:X"), "D:\\ELEVEN\\X");
  EXPECT_EQ(Resolve("C:\\WINDOWS\\X.INI"), "C:\\WINDOWS\\X.INI");  // no key c: as written
  EXPECT_EQ(Resolve("VELTAMO.EXE"), "VELTAMO.EXE");
  EXPECT_EQ(Resolve("4:A"), "<refused>");  // longer than a source path may be
}

TEST_F(DiskPrefix, RelativeDisksFollowSourceDir) {
  // SourceDir already holds DISK2, so key 2 does not add it again; A:\SETUP below lacks it and
  // gets it.
  strcpy(SourceDir, "B:\\DISK2");
  EXPECT_EQ(Resolve("2:SAMPLE.CAL"), "B:\\DISK2\\SAMPLE.CAL");
  EXPECT_EQ(Resolve("1:VELTAMO.EXE"), "B:\\DISK2\\VELTAMO.EXE");
  strcpy(SourceDir, "A:\\SETUP");
  EXPECT_EQ(Resolve("2:SAMPLE.CAL"), "A:\\SETUP\\DISK2\\SAMPLE.CAL");
}

TEST_F(DiskPrefix, NamesNoDiskForAMissingKey) {
  // The buffer starts with text so that the empty string expected after the two failures shows it
  // was cleared.
  char directory[MAX_DIR + 1] = "untouched";
  EXPECT_EQ(ResolveDiskPrefix('9', directory, sizeof directory), DISK_NONE);
  EXPECT_EQ(ResolveDiskPrefix('4', directory, 20), DISK_TOO_LONG);
  EXPECT_STREQ(directory, "");
  // Key 4's directory has 70 characters: too long for 20 bytes, but it fits here, although
  // ResolvePath refuses 4:A.
  EXPECT_EQ(ResolveDiskPrefix('4', directory, sizeof directory), DISK_FOUND);
  EXPECT_STREQ(directory,
               "C:\\VERYLONGDIRECTORYNAME\\ANOTHERVERYLONGDIRECTORYNAME\\ANDYETANOTHERONE");
}

}  // namespace
