// A file written aside and put in place whole, in both ways the host may hold it: without a name,
// and, where the host makes no nameless files, under the name beside its place.
#include <sys/stat.h>

#include "kernel_fixture.h"

namespace {

class AsideFileTest : public KernelTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    std::filesystem::create_directories(C() / "DIR");
    w16test::RefuseNamelessFiles(!Nameless());
  }
  static bool Nameless() { return GetParam(); }
  // A new aside file of C:\DIR holding text, named NEW.$$$ where it needs a name.
  HFILE Aside(const std::string& text) {
    HFILE f = DosCreateAside("C:\\DIR\\NEW.$$$");
    EXPECT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, text.data(), UINT(text.size())), text.size());
    return f;
  }
  std::filesystem::path Dir() const { return C() / "DIR"; }
  size_t FilesInDir() const {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) n += entry.is_regular_file();
    return n;
  }
};

TEST_P(AsideFileTest, TakesAFreePlaceOrReplacesTheFileThere) {
  HFILE f = Aside("first");
  EXPECT_EQ(std::filesystem::exists(Dir() / "NEW.$$$"), !Nameless()) << "beside its place";
  EXPECT_EQ(DosPutInPlace(f, "C:\\DIR\\FILE.TXT"), 0u);
  EXPECT_EQ(ReadHostFile(Dir() / "FILE.TXT"), "first");
  // A file there, in another case, is replaced where it stands.
  WriteHostFile(Dir() / "old.txt", "old");
  EXPECT_EQ(DosPutInPlace(Aside("second"), "C:\\DIR\\OLD.TXT"), 0u);
  EXPECT_EQ(ReadHostFile(Dir() / "old.txt"), "second");
  // What a stop left under the name beside is given up.
  WriteHostFile(Dir() / "NEW.$$$", "cut short");
  EXPECT_EQ(DosPutInPlace(Aside("third"), "C:\\DIR\\FILE.TXT"), 0u);
  EXPECT_EQ(ReadHostFile(Dir() / "FILE.TXT"), "third");
  EXPECT_EQ(DosPutInPlace(Aside("program"), "C:\\DIR\\TOOL.EXE"), 0u);
  struct stat st;
  ASSERT_EQ(stat((Dir() / "TOOL.EXE").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR) << "a program's name makes it run";
  EXPECT_EQ(FilesInDir(), 3u) << "nothing left beside";
}

TEST_P(AsideFileTest, IsDroppedWhereItMayNotGoAndWhenClosed) {
  WriteHostFile(Dir() / "RO.TXT", "old");
  std::filesystem::permissions(Dir() / "RO.TXT", std::filesystem::perms::owner_read);
  struct Case {
    const char* to;
    UINT error;
  } refusals[] = {
      {"C:\\DIR\\RO.TXT", DOSERR_ACCESS_DENIED},
      {"D:\\RO.TXT", DOSERR_NOT_SAME_DEVICE},
      {"C:\\DIR\\NODIR\\X.TXT", DOSERR_PATH_NOT_FOUND},
  };
  for (const Case& k : refusals) {
    EXPECT_EQ(DosPutInPlace(Aside("new"), k.to), k.error) << k.to;
    EXPECT_EQ(DosGetExtendedError(), k.error) << k.to;
  }
  EXPECT_EQ(_lclose(Aside("new")), 0);
  EXPECT_EQ(ReadHostFile(Dir() / "RO.TXT"), "old");
  EXPECT_EQ(FilesInDir(), 1u) << "every one dropped";
  HFILE plain = _lcreat("C:\\DIR\\PLAIN.TXT", 0);
  EXPECT_EQ(DosPutInPlace(plain, "C:\\DIR\\X.TXT"), static_cast<UINT>(DOSERR_INVALID_HANDLE));
  EXPECT_EQ(_lclose(plain), 0) << "a file that was not made aside stays open";
}

INSTANTIATE_TEST_SUITE_P(Host, AsideFileTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Nameless" : "Named";
                         });

}  // namespace
