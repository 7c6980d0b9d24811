// The copy engine on real folders: disk order, alternates, wildcards, destinations, every answer
// of the callback, and the failures of memory and disk.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "case_names.h"
#include "copy_fixture.h"

namespace {

// Runs the copy engine over folders that stand for DOS drives and checks its return value, the
// order of its callback calls and the files at the destination. A test puts its sources in place,
// may set `answer` to choose the callback's replies, calls Copy and then reads `calls`, which
// keeps growing over several copies until it is cleared. With no `answer` set the copy goes on
// after a reported error. In a source "1:A.DAT" names a disk and a file and "#files" a section of
// the description; in a destination "0:" stands for DestinationDir.
constexpr WORD DosDate(int y, int m, int d) { return WORD(((y - 1980) << 9) | (m << 5) | d); }
// Seconds are kept in steps of two: 10:20:30 becomes 10 << 11 | 20 << 5 | 15 = 21135. An odd
// second is rounded down, 59 to 58, so the tests that compare times use even ones.
constexpr WORD DosTime(int h, int m, int s) { return WORD((h << 11) | (m << 5) | (s / 2)); }

using Calls = std::vector<CallbackCall>;

// The value of CB_FILTER is the entry's place in its section, counted from 0. A.DAT is listed
// second but lies on disk 1, so it comes first with value 1, and B.DAT of disk 2 follows with
// value 0.
TEST_F(CopyTest, TakesTheEntriesDiskByDiskAndReportsEveryStep) {
  UseDescription(
      "[disks]\n1=.,\"Disk 1\"\n2=.\\DISK2,\"Disk 2\"\n"
      "[files]\n2:B.DAT,second\n1:A.DAT,first\n");
  MakeDir("A:\\DISK2");
  WriteFile("A:\\A.DAT", "alpha");
  WriteFile("A:\\DISK2\\B.DAT", "beta");
  EXPECT_EQ(Copy("#files", "0:"), 0);
  EXPECT_EQ(calls, (Calls{{CB_BEGIN, 0, ""},
                          {CB_FILTER, 1, "1:A.DAT,first"},
                          {CB_PROGRESS, 0, "1:A.DAT,first"},
                          {CB_PROGRESS, 100, "1:A.DAT,first"},
                          {CB_FILTER, 0, "2:B.DAT,second"},
                          {CB_PROGRESS, 0, "2:B.DAT,second"},
                          {CB_PROGRESS, 100, "2:B.DAT,second"},
                          {CB_END, 0, ""}}));
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "alpha");
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\B.DAT"), "beta");
}

TEST_F(CopyTest, TheEleventhDiskIsBInEitherCase) {
  UseDescription("[disks]\nb=B:\\ELEVEN\n2=B:\\TWO\n[files]\nB:X.DAT\n2:Y.DAT\nb:Z.DAT\n");
  MakeDir("B:\\ELEVEN");
  MakeDir("B:\\TWO");
  WriteFile("B:\\ELEVEN\\X.DAT", "x");
  WriteFile("B:\\TWO\\Y.DAT", "y");
  WriteFile("B:\\ELEVEN\\Z.DAT", "z");
  EXPECT_EQ(Copy("#files", "0:"), 0);
  std::vector<WORD> filtered;
  for (const CallbackCall& c : calls)
    if (c.kind == CB_FILTER) filtered.push_back(c.value);
  // Disk 2 goes before disk B, so Y.DAT (1) comes first; X.DAT (0) and Z.DAT (2) then follow in
  // list order, though one is written with "B:" and the other with "b:".
  EXPECT_EQ(filtered, (std::vector<WORD>{1, 0, 2}));
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\X.DAT") + ReadFile("C:\\VELTAMO\\Z.DAT"), "xz");
}

// An alternate has '$' as the last character of its extension: HIMEM.SY$ stands in for HIMEM.SYS.
// It is preferred when both are on the disk, and the copy gets the name that was asked for.
struct AlternateCase {
  const char* what;
  std::vector<const char*> onDisk;
  const char* entry;
  std::vector<std::pair<const char*, const char*>> expected;  // destination file, content
};

class Alternates : public CopyTest, public testing::WithParamInterface<AlternateCase> {};

TEST_P(Alternates, AreCopiedUnderTheAskedName) {
  const AlternateCase& c = GetParam();
  // Each source file holds its own name as content, so the copy shows which of the two files it
  // was made from.
  for (const char* name : c.onDisk) WriteFile((std::string("A:\\") + name).c_str(), name);
  EXPECT_EQ(Copy(c.entry, "0:"), 0) << c.what;
  for (const auto& [file, content] : c.expected)
    EXPECT_EQ(ReadFile((std::string("C:\\VELTAMO\\") + file).c_str()), content) << c.what;
  // The count catches a file that arrives twice, once as .SYS and once as .SY$.
  EXPECT_EQ(FilesIn("C:\\VELTAMO"), c.expected.size()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Disks, Alternates,
                         testing::Values(AlternateCase{"only the alternate",
                                                       {"HIMEM.SY$"},
                                                       "1:HIMEM.SYS",
                                                       {{"HIMEM.SYS", "HIMEM.SY$"}}},
                                         AlternateCase{"both: the alternate wins",
                                                       {"HIMEM.SY$", "HIMEM.SYS"},
                                                       "1:himem.sys",
                                                       {{"HIMEM.SYS", "HIMEM.SY$"}}},
                                         AlternateCase{"only the file itself",
                                                       {"HIMEM.SYS"},
                                                       "1:HIMEM.SYS",
                                                       {{"HIMEM.SYS", "HIMEM.SYS"}}},
                                         AlternateCase{"a pattern names each match",
                                                       {"A.SY$", "B.SY$"},
                                                       "1:*.SYS",
                                                       {{"A.SYS", "A.SY$"}, {"B.SYS", "B.SY$"}}}),
    NameByWhat());

// The extension is the file name's: a point in a directory name does not hide the alternate.
TEST_F(CopyTest, AlternateIsFoundBelowADirectoryWithAPoint) {
  UseDescription("[disks]\n1=A:\\V.1\n");
  MakeDir("A:\\V.1");
  WriteFile("A:\\V.1\\HIMEM.SY$", "alternate");
  EXPECT_EQ(Copy("1:HIMEM.SYS", "0:"), 0);
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\HIMEM.SYS"), "alternate");
}

TEST_F(CopyTest, WildcardsKeepEachFilesOwnDateAndTime) {
  WriteFile("A:\\VA.HLP", "a", DosDate(1992, 11, 3), DosTime(10, 20, 30));
  WriteFile("A:\\VB.HLP", "b", DosDate(1993, 1, 17), DosTime(23, 59, 58));
  WriteFile("A:\\X.HLP", "x");
  MakeDir("C:\\VELTAMO");  // the engine makes one level only
  EXPECT_EQ(Copy("1:V*.HLP", "0:HELP"), 0);
  WORD date, time;
  FileTime("C:\\VELTAMO\\HELP\\VA.HLP", &date, &time);
  EXPECT_EQ(date, DosDate(1992, 11, 3));
  EXPECT_EQ(time, DosTime(10, 20, 30));
  FileTime("C:\\VELTAMO\\HELP\\VB.HLP", &date, &time);
  EXPECT_EQ(date, DosDate(1993, 1, 17));
  EXPECT_EQ(time, DosTime(23, 59, 58));
  // X.HLP does not match V*.HLP. ReadFile answers "<missing>" for a file that is not there, so an
  // empty file can be told from an absent one.
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\HELP\\X.HLP"), "<missing>");
}

TEST_F(CopyTest, CopiesOverAnExistingFile) {
  MakeDir("C:\\VELTAMO");
  // The old content has 25 characters and the new one 3, so an overwrite that did not shorten the
  // file would leave a tail and fail the comparison.
  WriteFile("C:\\VELTAMO\\A.DAT", "a much longer old content");
  WriteFile("A:\\A.DAT", "new");
  EXPECT_EQ(Copy("1:A.DAT", "0:"), 0);
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "new");
}

// The engine makes the last folder of the destination but not C:\NOPE above it. The failure comes
// before CB_BEGIN, and the callback's answer changes nothing: one CB_ERROR, then CB_END with the
// same number.
TEST_F(CopyTest, DestinationWithoutParentEndsTheCopyAfterTheReport) {
  strcpy(DestinationDir, "C:\\NOPE\\VELTAMO");
  WriteFile("A:\\A.DAT", "a");
  answer = [](WORD, WORD, LPSTR) -> WORD { return CB_RETRY; };  // not used: the engine stops
  EXPECT_EQ(Copy("1:A.DAT", "0:"), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(calls, (Calls{{CB_ERROR, DOSERR_PATH_NOT_FOUND, "C:\\NOPE\\VELTAMO"},
                          {CB_END, DOSERR_PATH_NOT_FOUND, ""}}));
}

// There are two kinds of nothing. An empty source or destination returns 0 without any call, while
// a section that is missing or holds just a comment line still gets its CB_END. The check for no
// calls has to stand between the two pairs, because `calls` gathers over all four copies.
TEST_F(CopyTest, NothingToDoCallsAtMostTheEnd) {
  UseDescription("[disks]\n1=.\n[empty]\n; nothing here\n[other]\nx\n");
  EXPECT_EQ(Copy("1:A.DAT", ""), 0);
  EXPECT_EQ(Copy("", "0:"), 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Copy("#missing", "0:"), 0);
  EXPECT_EQ(Copy("#empty", "0:"), 0);
  EXPECT_EQ(calls, (Calls{{CB_END, 0, ""}, {CB_END, 0, ""}}));
  EXPECT_EQ(ReadFile("C:\\VELTAMO"), "<missing>");  // not even the destination is made
}

TEST_F(CopyTest, FilterSkipsAnEntryWithoutProgress) {
  UseDescription("[disks]\n1=.\n[files]\n1:A.DAT\n1:B.DAT\n");
  WriteFile("A:\\A.DAT", "a");
  WriteFile("A:\\B.DAT", "b");
  // Answering 0 to CB_FILTER skips that entry; 1 lets the copy go on. Value 0 is A.DAT, the first
  // of the section, so both entries are asked about but the two CB_PROGRESS calls belong to B.DAT.
  answer = [](WORD kind, WORD value, LPSTR) -> WORD {
    return kind == CB_FILTER && value == 0 ? 0 : 1;
  };
  EXPECT_EQ(Copy("#files", "0:"), 0);
  EXPECT_EQ(Kinds(),
            (std::vector<WORD>{CB_BEGIN, CB_FILTER, CB_FILTER, CB_PROGRESS, CB_PROGRESS, CB_END}));
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "<missing>");
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\B.DAT"), "b");
}

// CB_PROGRESS comes with 0 before the file is copied and with 100 after it. Stopping at 0 returns
// 18 and leaves no file; stopping at 100 returns 1 with the file already in place, and CB_END
// carries that 1 too.
TEST_F(CopyTest, StopAtProgressGivesEighteenBeforeAndOneAfter) {
  WriteFile("A:\\A.DAT", "a");
  answer = [](WORD kind, WORD value, LPSTR) -> WORD {
    return kind == CB_PROGRESS && value == 0 ? 0 : 1;
  };
  EXPECT_EQ(Copy("1:A.DAT", "0:"), 18);
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "<missing>");
  calls.clear();
  answer = [](WORD kind, WORD value, LPSTR) -> WORD {
    return kind == CB_PROGRESS && value == 100 ? 0 : 1;
  };
  EXPECT_EQ(Copy("1:A.DAT", "0:"), 1);
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "a");
  EXPECT_EQ(calls.back(), (CallbackCall{CB_END, 1, ""}));
}

// A file that is not found asks for its disk first; the answers decide what follows.
struct MissingCase {
  const char* what;
  // The reply to CB_DISK, which comes before any CB_ERROR. With CB_STOP here the error is not
  // reported at all, so errorAnswer plays no part in that case.
  WORD diskAnswer;
  WORD errorAnswer;
  WORD result;
  // The calls that follow CB_BEGIN. The list may stop early: the case that goes on ends at the
  // CB_FILTER of B.DAT, although more calls come after it.
  std::vector<WORD> kinds;
  const char* copiedB;  // the content of the next entry's file at the destination
};

class MissingFile : public CopyTest, public testing::WithParamInterface<MissingCase> {};

// A.DAT is missing from disk 2 while B.DAT is there, so B.DAT at the destination tells whether the
// engine went on to the next entry. Stopping at either question returns 2, the number the error
// report carries.
TEST_P(MissingFile, AsksForTheDiskThenReports) {
  const MissingCase& c = GetParam();
  UseDescription("[disks]\n1=.\n2=.\\DISK2\n[files]\n2:A.DAT\n2:B.DAT\n");
  MakeDir("A:\\DISK2");
  WriteFile("A:\\DISK2\\B.DAT", "b");
  answer = [&c](WORD kind, WORD, LPSTR) -> WORD {
    return kind == CB_DISK ? c.diskAnswer : kind == CB_ERROR ? c.errorAnswer : 1;
  };
  EXPECT_EQ(Copy("#files", "0:"), c.result) << c.what;
  std::vector<WORD> kinds = Kinds();
  // The first call, CB_BEGIN, is left out, and no more calls are compared than the case lists.
  EXPECT_EQ(std::vector<WORD>(kinds.begin() + 1, kinds.begin() + 1 + c.kinds.size()), c.kinds)
      << c.what;
  for (const CallbackCall& call : calls) {
    if (call.kind == CB_DISK) {
      // The value is the disk's character, '2' (50), not the number 2, and the text is that disk's
      // resolved directory without the file name.
      EXPECT_EQ(call, (CallbackCall{CB_DISK, '2', "A:\\DISK2"}));
    }
    if (call.kind == CB_ERROR) {
      EXPECT_EQ(call, (CallbackCall{CB_ERROR, 2, "A:\\DISK2\\A.DAT"}));
    }
  }
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\B.DAT"), c.copiedB) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MissingFile,
    testing::Values(MissingCase{"stop at the disk prompt",
                                CB_STOP,
                                CB_GO_ON,
                                2,
                                {CB_FILTER, CB_PROGRESS, CB_DISK, CB_END},
                                "<missing>"},
                    MissingCase{"report, then stop",
                                CB_GO_ON,
                                CB_STOP,
                                2,
                                {CB_FILTER, CB_PROGRESS, CB_DISK, CB_ERROR, CB_END},
                                "<missing>"},
                    MissingCase{"report, then go on",
                                CB_GO_ON,
                                CB_GO_ON,
                                0,
                                {CB_FILTER, CB_PROGRESS, CB_DISK, CB_ERROR, CB_PROGRESS, CB_FILTER},
                                "b"}),
    NameByWhat());

// A retry takes up the same entry where it failed: CB_FILTER and the first CB_PROGRESS are not
// sent again, so a single CB_PROGRESS follows the error. The answer itself writes the missing
// file, so the second try finds it.
TEST_F(CopyTest, RetryAfterAnErrorTriesTheSameEntryAgain) {
  answer = [this](WORD kind, WORD, LPSTR) -> WORD {
    if (kind != CB_ERROR) return 1;
    WriteFile("A:\\A.DAT", "late");  // the user puts the file in place and retries
    return CB_RETRY;
  };
  EXPECT_EQ(Copy("1:A.DAT", "0:"), 0);
  EXPECT_EQ(Kinds(), (std::vector<WORD>{CB_BEGIN, CB_FILTER, CB_PROGRESS, CB_DISK, CB_ERROR,
                                        CB_PROGRESS, CB_END}));
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "late");
}

// Disk 2 first resolves below A:, where there is no DISK2 folder. The answer moves it to B: by
// writing through the text pointer it was given and into SourceDir, then asks for a retry. A
// single prompt for two files shows that B.DAT is looked for in the new directory without asking
// again.
TEST_F(CopyTest, DiskPromptRetriesInTheChangedDirectoryAndLaterEntriesFollowIt) {
  UseDescription("[disks]\n1=.\n2=.\\DISK2\n[files]\n2:A.DAT\n2:B.DAT\n");
  MakeDir("B:\\DISK2");
  WriteFile("B:\\DISK2\\A.DAT", "a");
  WriteFile("B:\\DISK2\\B.DAT", "b");
  answer = [](WORD kind, WORD, LPSTR text) -> WORD {
    if (kind != CB_DISK) return 1;
    strcpy(text, "B:\\DISK2");  // as the insert-disk dialog does
    strcpy(SourceDir, "B:\\DISK2");
    return CB_RETRY;
  };
  EXPECT_EQ(Copy("#files", "0:"), 0);
  int prompts = 0;
  for (const CallbackCall& c : calls) prompts += c.kind == CB_DISK;
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT") + ReadFile("C:\\VELTAMO\\B.DAT"), "ab");
}

TEST_F(CopyTest, ASourceWithoutDiskPrefixIsTakenFromTheCurrentDirectory) {
  MakeDir("A:\\SUB");
  WriteFile("A:\\SUB\\A.DAT", "here");
  WriteFile("A:\\A.DAT", "root");
  ASSERT_EQ(DosSetDrive(1), 0u);
  ASSERT_EQ(DosChangeDir("A:\\SUB"), 0u);
  EXPECT_EQ(Copy("A.DAT", "0:"), 0);
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "here");
}

// A write that fails, at once or only when the buffered last bytes reach the disk, is reported
// with the destination file's name, and the old file stays as it was: no new date on a torn file.
struct WriteFaultCase {
  const char* what;
  size_t size;  // of the new file: below 4 KB it is buffered until the date is set or it closes
  void (*fault)();
};

class WriteFaults : public CopyTest, public testing::WithParamInterface<WriteFaultCase> {};

TEST_P(WriteFaults, AreReportedAndLeaveTheOldFile) {
  const WriteFaultCase& c = GetParam();
  MakeDir("C:\\VELTAMO");
  WriteFile("C:\\VELTAMO\\A.DAT", "old", DosDate(1991, 2, 3), DosTime(4, 5, 6));
  WriteFile("A:\\A.DAT", std::string(c.size, 'a'), DosDate(1990, 6, 1), DosTime(12, 0, 0));
  // Set after both files are in place, so that the fault falls on the engine's copy and not on the
  // setup.
  c.fault();
  answer = [](WORD kind, WORD, LPSTR) -> WORD { return kind == CB_ERROR ? CB_STOP : 1; };
  EXPECT_EQ(Copy("1:A.DAT", "0:"), DOSERR_WRITE_FAULT) << c.what;
  ASSERT_GE(calls.size(), 2u);
  // CB_END is the last call, so the error is the one before it. It names the destination, since
  // that is the file that could not be written.
  EXPECT_EQ(calls[calls.size() - 2], (CallbackCall{CB_ERROR, 29, "C:\\VELTAMO\\A.DAT"})) << c.what;
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "old") << c.what;
  WORD date, time;
  FileTime("C:\\VELTAMO\\A.DAT", &date, &time);
  EXPECT_EQ(date, DosDate(1991, 2, 3)) << c.what;
  // One file means that no half-written file with another name stays in the folder.
  EXPECT_EQ(FilesIn("C:\\VELTAMO"), 1u) << c.what << ": nothing left beside it";
}

// The sizes choose the way of failing. 5000 bytes are over 4 KB and are not held back in the
// buffer; 70000 bytes leave room for a second write to fail; 100 bytes stay buffered, so the loss
// shows at the flush.
INSTANTIATE_TEST_SUITE_P(
    Disk, WriteFaults,
    testing::Values(WriteFaultCase{"a short write", 5000, [] { w16test::ShortWrite(1); }},
                    WriteFaultCase{"a failed write", 70000, [] { w16test::FailWrite(2); }},
                    WriteFaultCase{"buffered bytes lost", 100, [] { w16test::FailFlush(1); }}),
    NameByWhat());

TEST_F(CopyTest, AReadOnlyFileIsNotReplaced) {
  MakeDir("C:\\VELTAMO");
  WriteFile("C:\\VELTAMO\\A.DAT", "old");
  std::filesystem::permissions(Host("C:\\VELTAMO\\A.DAT"), std::filesystem::perms::owner_read);
  WriteFile("A:\\A.DAT", "new");
  EXPECT_EQ(Copy("1:A.DAT", "0:"), 0);
  // Index 3 follows CB_BEGIN, CB_FILTER and the first CB_PROGRESS. This error names the source
  // file, unlike a write fault, which names the destination. Copy returns 0 because the default
  // answer goes on past the error.
  EXPECT_EQ(calls[3], (CallbackCall{CB_ERROR, DOSERR_ACCESS_DENIED, "A:\\A.DAT"}));
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "old");
  EXPECT_EQ(FilesIn("C:\\VELTAMO"), 1u);
}

// Installing over an older installation, stopped at each write in turn as a kill would stop it:
// every file is the old one or the new one, whole, never a mix or a cut. Where the host makes
// files without a name, a stop leaves nothing beside them either.
class StopAtWrite : public CopyTest, public testing::WithParamInterface<bool> {
 protected:
  static bool Nameless() { return GetParam(); }
  // Stands for starting the program again after a kill. The stop leaves Copy by an exception, so
  // CopyBuffer could still count a user of memory that went with the reset; clearing it lets the
  // next copy begin anew. The choice about nameless files is made again after the reset.
  static void FreshProgram() {
    w16test::ResetKernel();  // the stopped program's handles and memory go with it
    w16test::RefuseNamelessFiles(!Nameless());
    CopyBuffer = CopyBufferState{};
  }
};

// Round n stops the copy at its n-th write, and the rounds go on until a copy runs through without
// being stopped. The limit of 50 ends the loop should that not happen, and the check on `stopped`
// then fails.
TEST_P(StopAtWrite, LeavesEachFileOldOrNewWhole) {
  UseDescription("[disks]\n1=.\n[files]\n1:A.DAT\n1:B.DAT\n1:C.DAT\n");
  const char* names[] = {"A.DAT", "B.DAT", "C.DAT"};
  const std::string fresh[] = {std::string(100, 'a'), std::string(150000, 'b'), "c"};
  for (int i = 0; i < 3; ++i)
    WriteFile(("A:\\" + std::string(names[i])).c_str(), fresh[i]);
  w16test::RefuseNamelessFiles(!Nameless());
  bool stopped = true;
  int stops = 0;
  for (int n = 1; stopped && n < 50; ++n) {
    MakeDir("C:\\VELTAMO");
    // The old files are put back before each round through the host's own streams, before the stop
    // is set, so these writes are not among those it counts.
    for (const char* name : names)
      std::ofstream(Host(("C:\\VELTAMO\\" + std::string(name)).c_str()), std::ios::binary)
          << "old " << name;
    w16test::StopAtWrite(n);
    stopped = false;
    try {
      Copy("#files", "0:");
    } catch (const w16test::W16Stopped&) {
      stopped = true;
      ++stops;
    }
    FreshProgram();
    for (int i = 0; i < 3; ++i) {
      std::string now = ReadFile(("C:\\VELTAMO\\" + std::string(names[i])).c_str());
      EXPECT_TRUE(now == "old " + std::string(names[i]) || now == fresh[i])
          << names[i] << " after a stop at write " << n << ": " << now.size() << " bytes";
    }
    // With named files a stop may leave one behind, so the count is checked in each round just for
    // the nameless kind. For both kinds it must be 3 again once a copy has run through.
    if (Nameless()) {
      EXPECT_EQ(FilesIn("C:\\VELTAMO"), 3u) << "after a stop at write " << n;
    }
  }
  EXPECT_FALSE(stopped) << "the copy never ran through";
  EXPECT_GE(stops, 5);  // a write of A, three of B and one of C at least
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ReadFile(("C:\\VELTAMO\\" + std::string(names[i])).c_str()), fresh[i]);
  EXPECT_EQ(FilesIn("C:\\VELTAMO"), 3u) << "a file left by a stop is taken over, then gone";
}

INSTANTIATE_TEST_SUITE_P(Host, StopAtWrite, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Nameless" : "Named";
                         });

// Neither '%' nor '0' is a disk of the description. Such an entry still passes CB_FILTER, then
// gets CB_ERROR with its text as written, without a CB_DISK prompt or any CB_PROGRESS. Going on
// from the error brings the next entry and a final 0; stopping returns the error itself.
TEST_F(CopyTest, AnEntryOnNoDiskIsReportedInsteadOfLookedForForEver) {
  UseDescription("[disks]\n1=.\n[files]\n%:X.DAT\n1:A.DAT\n0:Y.DAT\n");
  WriteFile("A:\\A.DAT", "a");
  EXPECT_EQ(Copy("#files", "0:"), 0);
  EXPECT_EQ(calls, (Calls{{CB_BEGIN, 0, ""},
                          {CB_FILTER, 0, "%:X.DAT"},
                          {CB_ERROR, DOSERR_INVALID_DRIVE, "%:X.DAT"},
                          {CB_FILTER, 1, "1:A.DAT"},
                          {CB_PROGRESS, 0, "1:A.DAT"},
                          {CB_PROGRESS, 100, "1:A.DAT"},
                          {CB_FILTER, 2, "0:Y.DAT"},
                          {CB_ERROR, DOSERR_INVALID_DRIVE, "0:Y.DAT"},
                          {CB_END, 0, ""}}));
  calls.clear();
  answer = [](WORD kind, WORD, LPSTR) -> WORD { return kind == CB_ERROR ? CB_STOP : 1; };
  EXPECT_EQ(Copy("#files", "0:"), DOSERR_INVALID_DRIVE);
}

TEST_F(CopyTest, TextsBeyondTheLimitsAreRefusedNotCut) {
  // 70 characters of specification: cut to 65 it would name another file.
  std::string longName = "1:" + std::string(60, 'D') + "\\A.DAT";
  MakeDir(("A:\\" + std::string(60, 'D')).c_str());
  WriteFile(("A:\\" + std::string(60, 'D') + "\\A.DAT").c_str(), "a");
  EXPECT_EQ(Copy(longName.c_str(), "0:"), 0);
  EXPECT_EQ(Kinds(),
            (std::vector<WORD>{CB_BEGIN, CB_FILTER, CB_PROGRESS, CB_ERROR, CB_PROGRESS, CB_END}));
  EXPECT_EQ(calls[3], (CallbackCall{CB_ERROR, DOSERR_PATH_NOT_FOUND, longName}));
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), "<missing>");

  calls.clear();
  EXPECT_EQ(Copy("1:LONGFILENAME.DAT", "0:"), 0);  // no 8.3 name
  EXPECT_EQ(calls[3].kind, CB_ERROR);

  calls.clear();
  // An overlong destination (3 + 130 characters), like the overlong section name below, ends the
  // whole copy before CB_BEGIN. An overlong entry costs just that entry, and the copy still
  // returns 0.
  std::string longDestination = "C:\\" + std::string(130, 'X');
  EXPECT_EQ(Copy("1:A.DAT", longDestination.c_str()), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(Kinds(), (std::vector<WORD>{CB_ERROR, CB_END}));

  calls.clear();
  std::string longSection = std::string("#").append(44, 'S');
  EXPECT_EQ(Copy(longSection.c_str(), "0:"), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(Kinds(), (std::vector<WORD>{CB_ERROR, CB_END}));
}

// The first request for memory is made to fail, so the engine has to settle for half of
// COPY_BUFFER_SIZE and still copy all 100000 bytes. The block count from before the copy must be
// reached again after it, which shows that the buffer was given back.
TEST_F(CopyTest, TheBufferIsHalvedUntilItCanBeHadAndSharedByNestedUsers) {
  WriteFile("A:\\A.DAT", std::string(100000, 'z'));
  int blocks = w16test::LiveGlobalBlocks();
  w16test::FailAllocation(1);
  UINT sizeSeen = 0;
  int usersSeen = 0;
  answer = [&](WORD kind, WORD, LPSTR) -> WORD {
    // The buffer is looked at from inside the callback because it is held while the copy runs;
    // after Copy returns, its block is already freed.
    if (kind == CB_BEGIN) sizeSeen = CopyBuffer.size, usersSeen = CopyBuffer.users;
    return 1;
  };
  EXPECT_EQ(Copy("1:A.DAT", "0:"), 0);
  EXPECT_EQ(sizeSeen, COPY_BUFFER_SIZE / 2);
  EXPECT_EQ(usersSeen, 1);
  EXPECT_EQ(ReadFile("C:\\VELTAMO\\A.DAT"), std::string(100000, 'z'));
  EXPECT_EQ(w16test::LiveGlobalBlocks(), blocks);
}

// On the source side a missing folder counts as a file not found, the same as a pattern without a
// match. A missing destination folder gives DOSERR_PATH_NOT_FOUND instead, as CopyOneSpec does not
// make it.
TEST_F(CopyTest, CopyOneSpecWithoutAMatchIsFileNotFound) {
  MakeDir("C:\\VELTAMO");
  EXPECT_EQ(CopyOneSpec("A:\\NONE.*", "C:\\VELTAMO"), DOSERR_FILE_NOT_FOUND);
  EXPECT_EQ(CopyOneSpec("A:\\NODIR\\A.DAT", "C:\\VELTAMO"), DOSERR_FILE_NOT_FOUND);
  WriteFile("A:\\A.DAT", "a");
  EXPECT_EQ(CopyOneSpec("A:\\A.DAT", "C:\\NODIR"), DOSERR_PATH_NOT_FOUND);
}

}  // namespace

// A file lands in the folder its line names: below DestinationDir for "0:", below the Windows or
// the System folder for any other destination. Climbing out of it, or naming another drive or
// folder, is refused with the copy error, and nothing is written anywhere.
struct Landing {
  const char* destination;
  const char* reported;  // the resolved destination the error names; nullptr: copied
  const char* landed;    // where the file is then
};
class Destinations : public CopyTest, public testing::WithParamInterface<Landing> {};

TEST_P(Destinations, LandOnlyInTheirFolder) {
  const Landing& c = GetParam();
  MakeDir("C:\\WINDOWS\\SYSTEM");
  WriteFile("A:\\A.DAT", "a");
  WORD result = Copy("1:A.DAT", c.destination);
  if (!c.reported) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(c.landed), "a");
    return;
  }
  EXPECT_EQ(result, DOSERR_ACCESS_DENIED);
  // The refusal comes before CB_BEGIN. The reported text is the joined path with its ".." parts
  // still in it, not the folder they lead to.
  EXPECT_EQ(calls, (Calls{{CB_ERROR, DOSERR_ACCESS_DENIED, c.reported}, {CB_END, DOSERR_ACCESS_DENIED, ""}}));
  // Walks all the folders that stand for drives, so a copy that landed in some unexpected place is
  // found as well. The source is the one A.DAT allowed.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.path() != Host("A:\\A.DAT")) {
      EXPECT_NE(entry.path().filename(), "A.DAT") << entry.path() << " from " << c.destination;
    }
}

// What counts is where the path leads: "0:SUB\.." comes back to C:\VELTAMO and is taken, while
// "0:SUB\..\..\OTHER" ends at C:\OTHER and is refused. VELTAMO2 and WINDOWSX begin with the
// letters of an allowed folder, so a plain comparison of the first characters would let them
// through. Lower case is accepted for the Windows and System folders.
INSTANTIATE_TEST_SUITE_P(
    Lines, Destinations,
    testing::Values(Landing{"0:", nullptr, "C:\\VELTAMO\\A.DAT"},
                    Landing{"0:SUB\\..", nullptr, "C:\\VELTAMO\\A.DAT"},
                    Landing{"C:\\WINDOWS", nullptr, "C:\\WINDOWS\\A.DAT"},
                    Landing{"c:\\windows\\system", nullptr, "C:\\WINDOWS\\SYSTEM\\A.DAT"},
                    Landing{"0:..\\..\\..\\..\\ESCAPED", "C:\\VELTAMO\\..\\..\\..\\..\\ESCAPED", nullptr},
                    Landing{"0:SUB\\..\\..\\OTHER", "C:\\VELTAMO\\SUB\\..\\..\\OTHER", nullptr},
                    Landing{"0:..\\VELTAMO2", "C:\\VELTAMO\\..\\VELTAMO2", nullptr},
                    Landing{"C:\\WINDOWS\\..\\ELSE", "C:\\WINDOWS\\..\\ELSE", nullptr},
                    Landing{"C:\\WINDOWSX", "C:\\WINDOWSX", nullptr},
                    Landing{"Z:\\TMP", "Z:\\TMP", nullptr},
                    Landing{"1:", "A:\\", nullptr}),
    [](const testing::TestParamInfo<Landing>& info) { return "Case" + std::to_string(info.index); });
