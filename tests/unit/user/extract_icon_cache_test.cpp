// The icons ExtractIcon keeps for a shell that asks at every paint: the same handle while the
// file stays as it was, a new reading when it is changed or replaced, and never more than a few
// hundred kept, however many files are asked for.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <w16/w16.h>

#include "program_file.h"
#include "user/icon/icon_image.h"

namespace fs = std::filesystem;

namespace {

class ExtractIconCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/w16-icon-cache-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    setenv("W16_ROOT", (folder + "/root").c_str(), 1);
    setenv("W16_BACKEND", "headless", 1);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Writes the program file (in place when it exists) and gives its DOS name.
  std::string Write(const std::string& name, const std::string& colours) {
    std::ofstream(folder + "/" + name, std::ios::binary) << w16fixture::ProgramFileOfColours(colours);
    return "Z:" + folder + "/" + name;
  }
  static uint32_t Colour(HICON icon) {
    const w16::user::IconImage* image = w16::user::IconImageOf(icon);
    return image ? image->pixels[0] : 0xFFFFFFFF;
  }
  std::string folder;
};

TEST_F(ExtractIconCacheTest, AChangedFileIsReadAgain) {
  const uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00, white = 0xFFFFFF;
  std::string file = Write("A.EXE", "9");
  HICON first = ExtractIcon(nullptr, file.c_str(), 0);
  EXPECT_EQ(Colour(first), red);
  EXPECT_EQ(ExtractIcon(nullptr, file.c_str(), 0), first);  // kept while the file stays

  // Replaced by another file under its name: a new inode, same size.
  Write("B.EXE", "C");
  fs::rename(folder + "/B.EXE", folder + "/A.EXE");
  HICON second = ExtractIcon(nullptr, file.c_str(), 0);
  EXPECT_EQ(Colour(second), blue);

  // Rewritten in place with more icons: another size.
  Write("A.EXE", "AC");
  EXPECT_EQ(Colour(ExtractIcon(nullptr, file.c_str(), 0)), green);

  // Rewritten in place at the same size: only its time tells.
  Write("A.EXE", "FC");
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/A.EXE").c_str(), times, 0), 0);
  EXPECT_EQ(Colour(ExtractIcon(nullptr, file.c_str(), 0)), white);
  EXPECT_EQ(Colour(ExtractIcon(nullptr, file.c_str(), 1)), blue);
  EXPECT_EQ(w16::user::AdoptedIconCount(), 2u) << "the icons of the file as it was are gone";
}

TEST_F(ExtractIconCacheTest, KeepsABoundedNumberOfIcons) {
  std::string one = Write("ONE.EXE", "9");
  const int files = 1000;
  std::string last;
  for (int i = 0; i < files; ++i) {  // a thousand names of one file
    std::string name = folder + "/P" + std::to_string(i) + ".EXE";
    ASSERT_EQ(link(one.substr(2).c_str(), name.c_str()), 0);
    last = "Z:" + name;
    ASSERT_NE(ExtractIcon(nullptr, last.c_str(), 0), nullptr);
  }
  EXPECT_LE(w16::user::AdoptedIconCount(), 256u);
  HICON recent = ExtractIcon(nullptr, last.c_str(), 0);
  EXPECT_EQ(ExtractIcon(nullptr, last.c_str(), 0), recent);
  EXPECT_EQ(Colour(recent), 0xFF0000u);
}

}  // namespace
