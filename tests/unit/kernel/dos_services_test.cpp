// The DOS services: wildcard rules, find first/next, directories, free space, file stamps,
// rename, delete and the DOS codes of their failures.
#include <set>
#include <string>
#include <sys/stat.h>

#include "disk_geometry.h"
#include "dos_error.h"
#include "kernel_fixture.h"

namespace {

using DosServicesTest = KernelTest;

// Base name and extension are matched as separate fields. "A?.TXT" takes "A.TXT" because '?' may
// stand for the blank that pads a short name, but "ABC.TXT" has a third character the pattern has
// no place for. In "A*B.TXT" the star fills the rest of the base name, so the B after it is
// dropped and "AXYZ.TXT" matches.
TEST(DosWildcard, FollowsTheRulesOfADirectoryEntry) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README.TXT", true},     {"*.*", "README", true},
      {"*", "README", true},           {"*", "README.TXT", false},  // '*' has no extension
      {"*.", "README", true},          {"V*.HLP", "VELTAMO.HLP", true},
      {"V*.HLP", "HELP.HLP", false},   {"v*.hlp", "Veltamo.Hlp", true},
      {"A?.TXT", "A.TXT", true},       {"A?.TXT", "AB.TXT", true},  // '?' matches nothing too
      {"A?.TXT", "ABC.TXT", false},    {"A*B.TXT", "AXYZ.TXT", true},  // after '*' is ignored
      {"HIMEM.SY?", "HIMEM.SY$", true}, {"*.SYS", "HIMEM.SY$", false},
      {"*.*", "LONGFILENAME.TXT", false},  // not an 8.3 name
      {"*.*", "A.B.C", false},         {"", "A", false},
      {"????????.???", "ABCDEFGH.IJK", true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(DosMatchWildcard(k.pattern, k.name), k.match) << k.pattern << " " << k.name;
  }
}

TEST_F(DosServicesTest, FindListsMatchingEntriesWithTheirAttributes) {
  // The lower-case host name must come back as "VELTAMO.HLP", and the 1234 bytes are checked as
  // find.size further down.
  WriteHostFile(D() / "veltamo.hlp", std::string(1234, 'h'));
  WriteHostFile(D() / "VIEW.HLP", "v");
  WriteHostFile(D() / "OTHER.TXT", "o");
  WriteHostFile(D() / "very_long_name.hlp", "skipped");
  std::filesystem::create_directories(D() / "VDIR.HLP");
  // Taking away the owner's write permission is what should show up as _A_RDONLY in the find data.
  std::filesystem::permissions(D() / "VIEW.HLP", std::filesystem::perms::owner_read);

  // Runs one search to its end and returns the names. A set is used because the order of a host
  // folder's entries is not fixed.
  auto names = [](const char* pattern, UINT attributes) {
    std::set<std::string> out;
    FIND_T find;
    for (BOOL more = DosFindFirst(pattern, attributes, &find); more; more = DosFindNext(&find)) {
      out.insert(find.name);
    }
    EXPECT_EQ(find.search, nullptr) << "the search ends with its last match";
    return out;
  };
  const UINT files = _A_NORMAL | _A_RDONLY | _A_SYSTEM;
  EXPECT_EQ(names("D:\\V*.HLP", files), (std::set<std::string>{"VELTAMO.HLP", "VIEW.HLP"}));
  EXPECT_EQ(names("D:\\V*.HLP", files | _A_SUBDIR),
            (std::set<std::string>{"VDIR.HLP", "VELTAMO.HLP", "VIEW.HLP"}));
  // The three are VELTAMO.HLP, VIEW.HLP and OTHER.TXT: the folder needs _A_SUBDIR, and the long
  // name is not an 8.3 name.
  EXPECT_EQ(names("D:\\*.*", files).size(), 3u);

  FIND_T find;
  ASSERT_TRUE(DosFindFirst("D:\\VIEW.HLP", files, &find));
  EXPECT_EQ(find.attrib & _A_RDONLY, _A_RDONLY);
  // A search left before its last match still holds its state, so it has to be closed by hand,
  // unlike the loops above that run out.
  DosFindClose(&find);
  EXPECT_EQ(find.search, nullptr);
  ASSERT_TRUE(DosFindFirst("d:\\veltamo.hlp", files, &find));
  EXPECT_EQ(find.size, 1234u);
  EXPECT_EQ(find.attrib & _A_RDONLY, 0);
  // The top seven bits of a DOS date count years from 1980, so 40 or more means 2020 or later.
  EXPECT_GE(find.wr_date >> 9, 40) << "stamped this century";
  DosFindClose(&find);

  EXPECT_FALSE(DosFindFirst("D:\\*.EXE", files, &find));
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_NO_MORE_FILES));
  // A missing folder must be told apart from a folder without a match, which gave
  // DOSERR_NO_MORE_FILES just above.
  EXPECT_FALSE(DosFindFirst("D:\\NODIR\\*.*", files, &find));
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_PATH_NOT_FOUND));
}

TEST_F(DosServicesTest, DirectoriesAreMadeTestedAndRemoved) {
  EXPECT_EQ(DosMakeDir("C:\\VELTAMO"), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(C() / "VELTAMO"));
  EXPECT_EQ(DosMakeDir("C:\\veltamo"), static_cast<UINT>(DOSERR_ACCESS_DENIED)) << "exists";
  EXPECT_EQ(DosMakeDir("C:\\NO\\SUCH"), static_cast<UINT>(DOSERR_PATH_NOT_FOUND)) << "one level";
  EXPECT_EQ(DosMakeDir("Q:\\X"), static_cast<UINT>(DOSERR_PATH_NOT_FOUND));

  // Setting the directory of D: does not make D: the current drive, so the check after the probes
  // below still expects "C:\".
  ASSERT_EQ(DosChangeDir("D:\\"), 0u);
  EXPECT_TRUE(DosIsDirectory("C:\\VELTAMO"));
  EXPECT_TRUE(DosIsDirectory("c:\\windows\\system"));
  EXPECT_FALSE(DosIsDirectory("C:\\WINDOWS\\NONE"));
  WriteHostFile(C() / "FILE.TXT", "x");
  EXPECT_FALSE(DosIsDirectory("C:\\FILE.TXT"));
  EXPECT_FALSE(DosIsDirectory("Q:\\"));
  char dir[64];
  ASSERT_EQ(DosGetCurrentDir(0, dir, sizeof dir), 0u);
  EXPECT_STREQ(dir, "C:\\") << "drive and directory are put back";

  // WriteHostFile makes the folder FULL on the way to the file, so the folder is not empty when
  // its removal is tried.
  WriteHostFile(C() / "FULL" / "F.TXT", "x");
  EXPECT_EQ(DosRemoveDir("C:\\FULL"), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  // An empty folder is still refused while it is the current directory; the test has to step out
  // to the root before the removal can succeed.
  ASSERT_EQ(DosChangeDir("C:\\VELTAMO"), 0u);
  EXPECT_EQ(DosRemoveDir("C:\\VELTAMO"), static_cast<UINT>(DOSERR_CURRENT_DIRECTORY));
  ASSERT_EQ(DosChangeDir("\\"), 0u);
  EXPECT_EQ(DosRemoveDir("C:\\VELTAMO"), 0u);
  EXPECT_EQ(DosRemoveDir("C:\\VELTAMO"), static_cast<UINT>(DOSERR_PATH_NOT_FOUND));
}

// DOS gives free space as clusters times sectors times 512, with the cluster count held in 16
// bits. At 65536 sectors the cluster doubles to two sectors and the count falls to 32768, with the
// same product. For 3 GB, clusters of 64 sectors would number 98304, which is cut to 65535; the
// product 2147450880 still fits a signed 32-bit LONG.
TEST(DiskGeometry, FreeSpaceIsTheProductDosReported) {
  using w16::kernel::FreeBytesOf;
  using w16::kernel::GeometryOfFreeSpace;
  struct Case {
    unsigned long long host;
    LONG dos;
  } cases[] = {
      {0, 0},
      {511, 0},
      {1000, 512},                       // whole sectors only
      {65535ull * 512, 65535 * 512},      // the last size with one sector a cluster
      {65536ull * 512, 65536 * 512},      // two sectors a cluster from here on
      {3ull << 30, 65535 * 32768},        // beyond 2 GB: 65535 clusters of 32 KB
      {1ull << 40, 65535 * 32768},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(FreeBytesOf(GeometryOfFreeSpace(k.host)), k.dos) << k.host;
  }
  // 64 sectors of 512 bytes make the 32 KB cluster, the largest used; past that the cluster count
  // is capped instead.
  EXPECT_EQ(GeometryOfFreeSpace(1ull << 40).sectorsPerCluster, 64);
}

TEST_F(DosServicesTest, FreeSpaceOfDrives) {
  // Drives are numbered from 1 for A:, so 3 is C:, 17 is Q: and 27 lies past Z:.
  const LONG current = DosGetDiskFree(0), c = DosGetDiskFree(3);
  EXPECT_GE(current, 0);
  EXPECT_LE(current, 65535 * 32768);
  // Others share the disk: the two readings may differ by what they wrote meanwhile.
  EXPECT_NEAR(current, c, 64 << 20) << "0 is the current drive, C:";
  EXPECT_EQ(DosGetDiskFree(17), -1) << "Q: is not mapped";
  EXPECT_EQ(DosGetDiskFree(27), -1);
}

TEST_F(DosServicesTest, FileStampsRoundTripAndSurviveClose) {
  HFILE f = _lcreat("C:\\STAMP.TXT", 0);
  ASSERT_NE(f, HFILE_ERROR);
  // Writing these bytes out after the stamp was set would move the host's modification time to the
  // present, so setting the stamp has to flush them first or the later comparison fails.
  ASSERT_EQ(_lwrite(f, "pending", 7), 7u);  // still in the buffer when the stamp is set
  // Years since 1980 sit above bit 9, the month above bit 5 and the day below: 6144 + 96 + 15 =
  // 6255.
  const WORD date = (12 << 9) | (3 << 5) | 15;  // 15 March 1992
  // 13:45:30. Seconds are stored in units of two, so an even number is needed for the stamp to
  // come back exactly.
  const WORD time = (13 << 11) | (45 << 5) | (30 / 2);
  EXPECT_EQ(DosSetFileTime(f, date, time), 0u);
  EXPECT_EQ(_lclose(f), 0);
  f = _lopen("C:\\STAMP.TXT", READ);
  WORD gotDate = 0, gotTime = 0;
  EXPECT_EQ(DosGetFileTime(f, &gotDate, &gotTime), 0u);
  EXPECT_EQ(gotDate, date);
  EXPECT_EQ(gotTime, time);
  EXPECT_EQ(DosSetFileTime(f, 0, 0), static_cast<UINT>(DOSERR_INVALID_FUNCTION)) << "month 0";
  _lclose(f);
  EXPECT_EQ(DosGetFileTime(f, &gotDate, &gotTime), static_cast<UINT>(DOSERR_INVALID_HANDLE));
}

TEST_F(DosServicesTest, RenameNeverReplacesAndDeleteAndReplaceSpareReadOnlyFiles) {
  WriteHostFile(C() / "NOV1992.DAT", "month");
  WriteHostFile(C() / "NOV1992.BAK", "backup");
  EXPECT_EQ(DosRename("C:\\NOV1992.DAT", "C:\\NOV1992.BAK"),
            static_cast<UINT>(DOSERR_ACCESS_DENIED));
  // The refusal must also leave the target's contents alone.
  EXPECT_EQ(ReadHostFile(C() / "NOV1992.BAK"), "backup");
  EXPECT_EQ(DosDelete("C:\\nov1992.bak"), 0u);
  EXPECT_EQ(DosRename("C:\\NOV1992.DAT", "C:\\NOV1992.BAK"), 0u);
  EXPECT_EQ(ReadHostFile(C() / "NOV1992.BAK"), "month");
  // The rename just above took this name away, so the source no longer exists.
  EXPECT_EQ(DosRename("C:\\NOV1992.DAT", "C:\\X.DAT"), static_cast<UINT>(DOSERR_FILE_NOT_FOUND));
  // Both drives lie in the same temporary folder, so the host itself could do this move; the
  // refusal has to come from comparing the DOS drives.
  EXPECT_EQ(DosRename("C:\\NOV1992.BAK", "D:\\X.DAT"), static_cast<UINT>(DOSERR_NOT_SAME_DEVICE));

  WriteHostFile(C() / "NEW.CAL", "new");
  EXPECT_EQ(DosReplaceFile("C:\\NEW.CAL", "C:\\NOV1992.BAK"), 0u) << "replacing is asked for";
  EXPECT_EQ(ReadHostFile(C() / "NOV1992.BAK"), "new");
  EXPECT_FALSE(std::filesystem::exists(C() / "NEW.CAL"));
  EXPECT_EQ(DosReplaceFile("C:\\NEW.CAL", "C:\\X.CAL"), static_cast<UINT>(DOSERR_FILE_NOT_FOUND));

  // The host lets a file be unlinked or replaced when its folder is writable, whatever the file's
  // own mode. Delete and replace therefore have to look at the file's permissions themselves, or
  // both refusals below would fail.
  std::filesystem::permissions(C() / "NOV1992.BAK", std::filesystem::perms::owner_read);
  EXPECT_EQ(DosDelete("C:\\NOV1992.BAK"), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  WriteHostFile(C() / "NEW.CAL", "newer");
  EXPECT_EQ(DosReplaceFile("C:\\NEW.CAL", "C:\\NOV1992.BAK"), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(ReadHostFile(C() / "NOV1992.BAK"), "new");
  EXPECT_EQ(DosDelete("C:\\NODIR\\X"), static_cast<UINT>(DOSERR_PATH_NOT_FOUND));
  // The code a call returns is also the one left as the extended error.
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_PATH_NOT_FOUND));
}

TEST(DosErrorCodes, MapFromTheHostsErrno) {
  struct Case {
    int err;
    unsigned dos;
  } cases[] = {
      {ENOENT, DOSERR_FILE_NOT_FOUND}, {ENOTDIR, DOSERR_PATH_NOT_FOUND},
      {EMFILE, DOSERR_TOO_MANY_OPEN_FILES}, {EACCES, DOSERR_ACCESS_DENIED},
      {ENOMEM, DOSERR_NOT_ENOUGH_MEMORY}, {ENXIO, DOSERR_INVALID_DRIVE},
      {EIO, DOSERR_WRITE_FAULT}, {ETXTBSY, DOSERR_SHARING_VIOLATION},
      {EROFS, DOSERR_WRITE_PROTECT}, {ENOSPC, DOSERR_DISK_FULL},
  };
  for (const Case& k : cases) EXPECT_EQ(w16::kernel::DosErrorFromErrno(k.err), k.dos) << k.err;
  // The host reports ENOENT both for a missing file and for a missing folder on the way. Given the
  // path, the mapping can tell them apart: "/no/such/folder" is absent, while "/tmp" exists and
  // only the last name is missing.
  EXPECT_EQ(w16::kernel::DosErrorFromErrno(ENOENT, "/no/such/folder/file"),
            static_cast<unsigned>(DOSERR_PATH_NOT_FOUND));
  EXPECT_EQ(w16::kernel::DosErrorFromErrno(ENOENT, "/tmp/no-such-file"),
            static_cast<unsigned>(DOSERR_FILE_NOT_FOUND));
}

}  // namespace
