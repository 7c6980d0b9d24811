// Installing onto a disk that is really full: the destination directory is a small tmpfs, so the
// host itself refuses the bytes. Needs root to mount; skipped without it.
#include <sys/mount.h>
#include <unistd.h>

#include "install_fixture.h"

namespace {

struct FullDiskCase {
  const char* what;
  size_t notesSize;  // the size of disk 2's file
  bool fillFirst;    // the disk is full before Install starts
  const char* failing;  // the file the error dialog names
  const char* closing;  // the message after Exit
};

class FullDisk : public InstallTest, public testing::WithParamInterface<FullDiskCase> {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    disk = folder_ + "/c/VELTAMO";
    std::filesystem::create_directories(disk);
    if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "a tmpfs cannot be mounted here (root is needed)";
    mounted = true;
  }
  void TearDown() override {
    if (mounted) umount2(disk.c_str(), MNT_DETACH);
    InstallTest::TearDown();
  }
  // Writes a file until the disk takes no more.
  void Fill() {
    std::string block(4096, 'f');
    FILE* filler = fopen((disk + "/FILLER").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    setvbuf(filler, nullptr, _IONBF, 0);
    while (fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    fclose(filler);
  }
  std::string disk;
  bool mounted = false;
};

TEST_P(FullDisk, TheWriteErrorIsReportedAndNoFileStandsAsCopied) {
  const FullDiskCase& c = GetParam();
  WriteFile(Work("DISK2/NOTES.TXT"), std::string(c.notesSize, 'n'));
  if (c.fillFirst) Fill();
  Start();
  Continue();
  HWND error = Await("File Copy Error");
  ASSERT_NE(error, nullptr) << c.what;
  EXPECT_EQ(driver.Text(driver.Control(error, IDC_ERRORTEXT)),
            std::string("Write error; unable to copy file\n") + c.failing)
      << c.what;
  ASSERT_TRUE(driver.ClickControl(error, IDC_ERROR_EXIT));
  Finish(0, c.closing, "Install Error");
  EXPECT_FALSE(std::filesystem::exists(disk + "/NOTES.TXT")) << c.what;
  EXPECT_FALSE(std::filesystem::exists(disk + "/INSTALL.$$$")) << c.what;
  EXPECT_EQ(ReadFile(Installed("CAL.EXE")),
            c.fillFirst ? "<missing>" : "calendar program bytes") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Tmpfs, FullDisk,
    testing::Values(
        FullDiskCase{"a file larger than the disk", 200000, false, "C:\\VELTAMO\\NOTES.TXT",
                     "Installation stopped: 1 file(s) were copied; the others were not installed."},
        // The bytes of a small file wait in the kernel's buffer: the disk refuses them only when
        // the copy gives the file its date or closes it.
        FullDiskCase{"a small file on a full disk", 20, true, "C:\\VELTAMO\\CAL.EXE",
                     "Installation stopped: 0 file(s) were copied; the others were not installed."}),
    [](const testing::TestParamInfo<FullDiskCase>& info) {
      return info.param.fillFirst ? std::string("SmallFileOnAFullDisk")
                                  : std::string("FileLargerThanTheDisk");
    });

}  // namespace
