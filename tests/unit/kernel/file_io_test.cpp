// The kernel's file calls: buffered reads, writes and seeks against a model of the file, the cut
// by a zero-length write, access and sharing errors, and the failure hooks.
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "kernel_fixture.h"

namespace {

using FileIoTest = KernelTest;

// The file as it must be after each call, next to the handle being tested.
struct Model {
  // What a reader must see, including bytes the tested handle still keeps in its buffer.
  std::string bytes;
  size_t pos = 0;
  // Overwrites what lies under the data and appends the rest. With "abcd" at position 3, writing
  // "xyz" replaces one byte and gives "abcxyz", with the position at 6.
  void Write(const std::string& data) {
    // A seek may go past the end; the gap reads as zero bytes once something is written behind it.
    if (bytes.size() < pos) bytes.resize(pos, '\0');
    bytes.replace(pos, std::min(data.size(), bytes.size() - pos), data);
    pos += data.size();
  }
  // Returns fewer bytes near the end and none at or past it, and moves the position only by what
  // was returned.
  std::string Read(size_t n) {
    std::string out = pos < bytes.size() ? bytes.substr(pos, n) : "";
    pos += out.size();
    return out;
  }
};

TEST_F(FileIoTest, ReadsWritesAndSeeksAgreeWithTheFileAtEveryStep) {
  // The fixed seed repeats the same calls in each run, so a failing step number can be reproduced.
  std::mt19937 random(1234);
  // Sizes around the small-record case, the direct-write threshold and the buffer's size.
  const size_t sizes[] = {1, 7, 349, 4095, 4096, 5000, 65535, 65536, 70000};
  HFILE a = _lcreat("C:\\DATA.BIN", 0);
  ASSERT_NE(a, HFILE_ERROR);
  HFILE b = _lopen("C:\\DATA.BIN", READ);  // a second handle must see a's writes
  ASSERT_NE(b, HFILE_ERROR);
  // model follows handle a; other holds what handle b must see, refreshed from model at each read
  // through b.
  Model model, other;
  for (int step = 0; step < 600; ++step) {
    size_t n = sizes[random() % std::size(sizes)];
    switch (random() % 7) {
      case 0:
      case 1: {
        // The letter changes with the step, so bytes left over from a recent write show up as a
        // mismatch.
        std::string data(n, static_cast<char>('a' + step % 26));
        ASSERT_EQ(_lwrite(a, data.data(), n), n) << "step " << step;
        model.Write(data);
        break;
      }
      case 2: {
        // No write uses '?', so a count larger than the bytes really delivered is noticed.
        std::string got(n, '?');
        UINT read = _lread(a, got.data(), n);
        got.resize(read);
        ASSERT_EQ(got, model.Read(n)) << "step " << step;
        break;
      }
      case 3: {
        // Reaches up to 99 bytes past the end, so that later writes and cuts meet a gap.
        LONG to = static_cast<LONG>(random() % (model.bytes.size() + 100));
        ASSERT_EQ(_llseek(a, to, 0), to);
        model.pos = static_cast<size_t>(to);
        break;
      }
      case 4: {
        // Steps back by no more than the position, so the target is never negative: from 100 with
        // n at 349 it goes back 100, to 0.
        LONG back = -static_cast<LONG>(std::min<size_t>(model.pos, n));
        ASSERT_EQ(_llseek(a, back, 1), static_cast<LONG>(model.pos) + back);
        model.pos += back;
        break;
      }
      case 5: {
        // The range comes from the snapshot of the previous read through b. A cut since then can
        // leave this position past the end, where the model expects no bytes.
        LONG to = static_cast<LONG>(random() % (other.bytes.size() + 1));
        other.bytes = model.bytes;
        ASSERT_EQ(_llseek(b, to, 0), to);
        std::string got(n, '?');
        got.resize(_lread(b, got.data(), n));
        other.pos = static_cast<size_t>(to);
        ASSERT_EQ(got, other.Read(n)) << "other handle, step " << step;
        break;
      }
      case 6:
        // Three draws in four leave here, so a cut comes about once in 28 steps.
        if (random() % 4) break;  // cuts are rare, or the file never grows
        ASSERT_EQ(_lwrite(a, "", 0), 0u);
        // With the position past the end, the zero-length write lengthens the file with zero bytes
        // instead of cutting it.
        model.bytes.resize(model.pos, '\0');
        break;
    }
  }
  // The end must include bytes that are still in the buffer of a.
  ASSERT_EQ(_llseek(a, 0, 2), static_cast<LONG>(model.bytes.size()));
  EXPECT_EQ(_lclose(a), 0);
  EXPECT_EQ(_lclose(b), 0);
  // The host file is compared only after the close, since until then part of the contents may
  // still be in the buffer.
  EXPECT_EQ(ReadHostFile(C() / "DATA.BIN"), model.bytes);
}

TEST_F(FileIoTest, AZeroLengthWriteCutsTheFileAtThePosition) {
  WriteHostFile(C() / "CUT.DAT", std::string(1000, 'x'));
  HFILE f = _lopen("C:\\CUT.DAT", READ_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  char record[349];
  ASSERT_EQ(_lread(f, record, sizeof record), sizeof record);  // the buffer now holds it all
  // 398 lies inside the bytes already buffered, so the cut has to drop them from the buffer as
  // well as from the disk; otherwise the read below would return old data.
  ASSERT_EQ(_llseek(f, 398, 0), 398);
  EXPECT_EQ(_lwrite(f, "", 0), 0u);
  EXPECT_EQ(_lread(f, record, sizeof record), 0u) << "nothing after the cut";
  EXPECT_EQ(_llseek(f, 0, 2), 398);
  ASSERT_EQ(_lwrite(f, "yz", 2), 2u);  // writing on after the cut extends from there
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(ReadHostFile(C() / "CUT.DAT"), std::string(398, 'x') + "yz");
}

TEST_F(FileIoTest, SmallRecordsCostNoSystemCallEach) {
  // Written and read through the buffer: a write is on disk only once the handle is flushed.
  HFILE f = _lcreat("C:\\REC.DAT", 0);
  ASSERT_NE(f, HFILE_ERROR);
  char record[349] = "record";
  ASSERT_EQ(_lwrite(f, record, sizeof record), sizeof record);
  EXPECT_EQ(std::filesystem::file_size(C() / "REC.DAT"), 0u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(std::filesystem::file_size(C() / "REC.DAT"), 349u);
}

TEST_F(FileIoTest, AccessAndHandleErrors) {
  WriteHostFile(C() / "RO.TXT", "read only");
  std::filesystem::permissions(C() / "RO.TXT", std::filesystem::perms::owner_read);
  struct Case {
    const char* path;
    int mode;
    UINT error;
  } opens[] = {
      {"C:\\MISSING.TXT", READ, DOSERR_FILE_NOT_FOUND},
      {"C:\\NODIR\\MISSING.TXT", READ, DOSERR_PATH_NOT_FOUND},
      {"C:\\RO.TXT", WRITE, DOSERR_ACCESS_DENIED},  // even for the host's super-user
      {"C:\\WINDOWS", READ, DOSERR_ACCESS_DENIED},
      {"Q:\\X.TXT", READ, DOSERR_PATH_NOT_FOUND},
  };
  for (const Case& k : opens) {
    EXPECT_EQ(_lopen(k.path, k.mode), HFILE_ERROR) << k.path;
    // The extended error is read right after the failed call, before another failure can replace
    // it.
    EXPECT_EQ(DosGetExtendedError(), k.error) << k.path;
  }
  EXPECT_EQ(_lcreat("C:\\NODIR\\NEW.TXT", 0), HFILE_ERROR);
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_PATH_NOT_FOUND));

  HFILE ro = _lopen("C:\\RO.TXT", READ);
  ASSERT_NE(ro, HFILE_ERROR);
  // The count is unsigned, so the error value has to be cast before it is compared.
  EXPECT_EQ(_lwrite(ro, "x", 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  EXPECT_EQ(_lclose(ro), 0);
  char c;
  EXPECT_EQ(_lread(ro, &c, 1), static_cast<UINT>(HFILE_ERROR)) << "closed handle";
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_INVALID_HANDLE));
  EXPECT_EQ(_lclose(ro), HFILE_ERROR);
  EXPECT_EQ(_llseek(12345, 0, 0), -1);

  HFILE wo = _lopen("C:\\RO2.TXT", WRITE);
  EXPECT_EQ(wo, HFILE_ERROR) << "_lopen never creates";
  wo = _lcreat("C:\\WO.TXT", 0);
  ASSERT_NE(wo, HFILE_ERROR);
  EXPECT_EQ(_llseek(wo, -1, 0), -1) << "before the start";
  EXPECT_EQ(_lclose(wo), 0);
}

TEST_F(FileIoTest, SharingModesAreEnforcedBetweenHandles) {
  WriteHostFile(C() / "SHARE.DAT", "s");
  HFILE exclusive = _lopen("C:\\SHARE.DAT", READ | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(exclusive, HFILE_ERROR);
  // The other spelling leads to the same file, so sharing has to be judged by the file and not by
  // the path as written.
  EXPECT_EQ(_lopen("C:\\share.dat", READ), HFILE_ERROR);
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_SHARING_VIOLATION));
  _lclose(exclusive);
  // Denying writers still admits a second reader, but READ_WRITE asks for writing and is refused
  // while this handle is open.
  HFILE denyWrite = _lopen("C:\\SHARE.DAT", READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(denyWrite, HFILE_ERROR);
  HFILE reader = _lopen("C:\\SHARE.DAT", READ);
  EXPECT_NE(reader, HFILE_ERROR);
  EXPECT_EQ(_lopen("C:\\SHARE.DAT", READ_WRITE), HFILE_ERROR);
  _lclose(reader);
  _lclose(denyWrite);
}

TEST_F(FileIoTest, CreatingEmptiesAndProgramsGetTheExecuteBit) {
  WriteHostFile(C() / "OLD.TXT", "old contents");
  HFILE f = _lcreat("C:\\old.txt", 0);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  EXPECT_EQ(ReadHostFile(C() / "OLD.TXT"), "") << "the existing file, emptied";
  // Host names differ by case, so this shows that no second file was made beside OLD.TXT.
  EXPECT_FALSE(std::filesystem::exists(C() / "old.txt"));

  for (const char* name : {"C:\\PROG.EXE", "C:\\TOOL.com", "C:\\NOTE.TXT"}) {
    f = _lcreat(name, 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
  }
  // A file that cannot be examined counts as not executable.
  auto executable = [](const std::filesystem::path& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
  };
  EXPECT_TRUE(executable(C() / "PROG.EXE"));
  EXPECT_TRUE(executable(C() / "TOOL.com"));
  EXPECT_FALSE(executable(C() / "NOTE.TXT"));
  // A file written under another name and then given a program's name runs too.
  WriteHostFile(C() / "NEW.$$$", "program");
  WriteHostFile(C() / "OTHER.$$$", "program");
  // The replacement brings a file that was made without the execute bit, so the bit has to be set
  // from the new name, not inherited from the old PROG.EXE.
  ASSERT_EQ(DosReplaceFile("C:\\NEW.$$$", "C:\\PROG.EXE"), 0u);
  ASSERT_EQ(DosRename("C:\\OTHER.$$$", "C:\\OTHER.COM"), 0u);
  EXPECT_TRUE(executable(C() / "PROG.EXE"));
  EXPECT_TRUE(executable(C() / "OTHER.COM"));

  // The read-only attribute binds later opens, not the handle that created the file.
  f = _lcreat("C:\\LOCKED.TXT", _A_RDONLY);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "abc", 3), 3u) << "the creating handle may still write";
  _lclose(f);
  EXPECT_EQ(_lopen("C:\\LOCKED.TXT", WRITE), HFILE_ERROR);
}

TEST_F(FileIoTest, HooksFailOpensAndWritesByNumber) {
  // The count starts at the hook's call: A.TXT is the first open, the failed B.TXT the second, its
  // retry the third.
  w16test::FailOpen(2);
  HFILE first = _lcreat("C:\\A.TXT", 0);
  EXPECT_NE(first, HFILE_ERROR);
  EXPECT_EQ(_lcreat("C:\\B.TXT", 0), HFILE_ERROR);
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_ACCESS_DENIED));
  HFILE third = _lcreat("C:\\B.TXT", 0);
  EXPECT_NE(third, HFILE_ERROR) << "only the second open fails";

  // Both hooks count the writes that follow: the first stores "1234", the second fails and stores
  // nothing, the third stores half of "abcd", and the fourth is normal again, which gives
  // "1234ab!".
  w16test::FailWrite(2);
  w16test::ShortWrite(3);
  EXPECT_EQ(_lwrite(first, "1234", 4), 4u);
  EXPECT_EQ(_lwrite(first, "1234", 4), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_WRITE_FAULT));
  EXPECT_EQ(_lwrite(first, "abcd", 4), 2u);
  EXPECT_EQ(_lwrite(first, "!", 1), 1u);
  _lclose(first);
  EXPECT_EQ(ReadHostFile(C() / "A.TXT"), "1234ab!");

  // Counting starts afresh here, so "kept" is the first write. It is small enough to be buffered
  // and the handle is never closed, so the stop itself has to flush it.
  w16test::StopAtWrite(2);
  EXPECT_EQ(_lwrite(third, "kept", 4), 4u);
  EXPECT_THROW(_lwrite(third, "lost", 4), w16test::W16Stopped);
  EXPECT_EQ(ReadHostFile(C() / "B.TXT"), "kept") << "what came before the stop is on disk";
}

// Bytes below the direct-write size wait in the handle's buffer; when they cannot be written at
// last, the call whose flush met the failure and the close both say so. The device that is always
// full stands for a full disk, the hook for one that fills up between two calls.
TEST_F(FileIoTest, BufferedBytesThatCannotBeWrittenFailTheFlushingCallAndTheClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  HFILE full = _lopen("Z:\\DEV\\FULL", WRITE);
  ASSERT_NE(full, HFILE_ERROR);
  EXPECT_EQ(_lwrite(full, "abc", 3), 3u) << "buffered";
  WORD date, time;
  // Asking for the stamp flushes the buffer first, and that is where the device refuses the bytes.
  // The answer is the write fault, not the DOSERR_DISK_FULL that ENOSPC maps to elsewhere.
  EXPECT_EQ(DosGetFileTime(full, &date, &time), static_cast<UINT>(DOSERR_WRITE_FAULT));
  EXPECT_EQ(_lclose(full), HFILE_ERROR) << "the bytes were lost, whoever flushed them";
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_WRITE_FAULT));

  HFILE f = _lcreat("C:\\A.TXT", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "abc", 3), 3u);
  w16test::FailFlush(1);
  EXPECT_EQ(DosSetFileTime(f, date, time), static_cast<UINT>(DOSERR_WRITE_FAULT));
  // This write succeeds, yet the close must still report the loss of "abc": the handle remembers a
  // failed flush.
  EXPECT_EQ(_lwrite(f, "de", 2), 2u);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
  EXPECT_EQ(DosGetExtendedError(), static_cast<UINT>(DOSERR_WRITE_FAULT));
}

}  // namespace
