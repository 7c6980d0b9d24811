// Global memory, atoms and procedure instances: handles, lock counts, contents kept across a
// reallocation, the failure hooks, and the reference counts of atoms.
#include <cstring>

#include "kernel_fixture.h"

namespace {

using MemoryTest = KernelTest;

TEST_F(MemoryTest, MoveableBlocksCountLocksAndKeepContents) {
  HGLOBAL h = GlobalAlloc(GHND, 85);
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalSize(h), 85u);
  char* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::count(p, p + 85, 0), 85) << "GMEM_ZEROINIT";
  std::strcpy(p, "item text");
  EXPECT_EQ(GlobalLock(h), p);
  // The low byte of the flags is the lock count, 2 after the two locks above.
  EXPECT_EQ(GlobalFlags(h) & 0xFF, 2u);
  // An address anywhere inside the block leads back to its handle, not only the first byte.
  EXPECT_EQ(GlobalHandle(p + 3), h);
  EXPECT_EQ(GlobalReAlloc(h, 170, GMEM_MOVEABLE), 0) << "a locked block cannot move";
  EXPECT_EQ(GlobalFree(h), h) << "nor be freed";
  // The result says whether the block is still locked: the count goes from 2 to 1, then from 1 to
  // 0.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h)) << "unlocking an unlocked block changes nothing";

  // The handle stays the same while the bytes may move, so the block has to be locked again for a
  // fresh pointer.
  ASSERT_EQ(GlobalReAlloc(h, 170, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  p = static_cast<char*>(GlobalLock(h));
  EXPECT_STREQ(p, "item text");
  // Only the added bytes, 85 to 169, are zeroed; the old part keeps its text.
  EXPECT_EQ(std::count(p + 85, p + 170, 0), 85);
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE), h);
  EXPECT_EQ(GlobalSize(h), 4u);

  EXPECT_EQ(w16test::LiveGlobalBlocks(), 1);
  // GlobalFree returns 0 on success and the handle itself on failure, as the locked and the
  // already freed block show.
  EXPECT_EQ(GlobalFree(h), 0);
  EXPECT_EQ(w16test::LiveGlobalBlocks(), 0);
  EXPECT_EQ(GlobalLock(h), nullptr) << "a freed handle is dead";
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFree(h), h);
}

TEST_F(MemoryTest, FixedBlocksAndTheLimits) {
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 61440);
  ASSERT_NE(fixed, 0);
  void* p = GlobalLock(fixed);
  EXPECT_EQ(GlobalFlags(fixed) & 0xFF, 0u) << "fixed blocks keep no lock count";
  EXPECT_EQ(GlobalHandle(p), fixed);
  EXPECT_EQ(GlobalFree(fixed), 0);
  // 0x01000000 is exactly 16 MB, already too much.
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x01000000), 0) << "beyond the 16 MB of Windows 3.1";
  EXPECT_GE(GlobalCompact(static_cast<DWORD>(-1)), 61440u);
  // A number that was not handed out as a handle is refused, not taken for a new block.
  EXPECT_EQ(GlobalReAlloc(0x4321, 10, 0), 0);
  EXPECT_EQ(GlobalLock(0), nullptr);

  HLOCAL local = LocalAlloc(LHND, 100);
  ASSERT_NE(local, 0);
  EXPECT_NE(LocalLock(local), nullptr);
  EXPECT_FALSE(LocalUnlock(local));
  EXPECT_EQ(LocalFree(local), 0);
  // 0x10000 is 65536, one more than a 16-bit size can hold.
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 0x10000), 0) << "a local heap is one segment";
  EXPECT_EQ(w16test::LiveGlobalBlocks(), 0);
}

TEST_F(MemoryTest, HooksFailTheNthAllocation) {
  // Reallocations and local allocations count too: the first GlobalAlloc is number 1, the
  // GlobalReAlloc number 2, and the LocalAlloc number 3 succeeds again.
  w16test::FailAllocation(2);
  HGLOBAL a = GlobalAlloc(GHND, 10);
  EXPECT_NE(a, 0);
  EXPECT_EQ(GlobalReAlloc(a, 20, GMEM_MOVEABLE), 0) << "the second allocation";
  EXPECT_EQ(GlobalSize(a), 10u) << "a failed reallocation leaves the block as it was";
  EXPECT_NE(LocalAlloc(LPTR, 10), 0);

  // Unlike FailAllocation, this fails the given allocation and those after it, until 0 turns it
  // off.
  w16test::FailAllocationsFrom(2);
  EXPECT_NE(GlobalAlloc(GHND, 1), 0);
  EXPECT_EQ(GlobalAlloc(GHND, 1), 0);
  EXPECT_EQ(GlobalAlloc(GHND, 1), 0);
  w16test::FailAllocationsFrom(0);
  EXPECT_NE(GlobalAlloc(GHND, 1), 0);

  // The copy buffer's search: the first size that can be had, halving from 61440.
  w16test::LimitAllocation(20000);
  // With the limit at 20000, 61440 and 30720 are refused and 15360 is the first size to fit.
  DWORD size = 61440;
  HGLOBAL buffer = 0;
  while (size && !(buffer = GlobalAlloc(GMEM_FIXED, size))) size /= 2;
  EXPECT_EQ(size, 15360u);
}

TEST_F(MemoryTest, HandlesAreSixteenBitAndNotReusedAtOnce) {
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 1);
  GlobalFree(first);
  HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 1);
  EXPECT_NE(second, first) << "a stale handle does not reach the next block";
  std::vector<HGLOBAL> many;
  // The bound lies above the 65535 possible handles, so the loop ends by running out of them. The
  // handle in second is still taken, which leaves 65534, among them the freed first.
  for (int i = 0; i < 70000; ++i) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1);
    if (!h) break;
    many.push_back(h);
  }
  EXPECT_EQ(many.size(), 65534u) << "every non-zero 16-bit value but the one in use";
  for (HGLOBAL h : many) GlobalFree(h);
  EXPECT_NE(GlobalAlloc(GMEM_MOVEABLE, 1), 0) << "freed handles come back";
}


TEST_F(MemoryTest, GlobalHandleFollowsBlocksThatMoveAndGo) {
  HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 16);
  // A block of no bytes still needs an address of its own, or its pointer could not be traced back
  // to its handle.
  HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
  HLOCAL local = LocalAlloc(LMEM_FIXED, 16);
  char* pa = static_cast<char*>(GlobalLock(a));
  char* pe = static_cast<char*>(GlobalLock(empty));
  char* pl = static_cast<char*>(LocalLock(local));
  EXPECT_EQ(GlobalHandle(pa), a);
  EXPECT_EQ(GlobalHandle(pa + 15), a);
  EXPECT_EQ(GlobalHandle(pe), empty) << "an empty block still has its address";
  EXPECT_EQ(GlobalHandle(pl), 0) << "a local block has no global handle";
  EXPECT_EQ(GlobalHandle(nullptr), 0);

  // The lock has to go first, since a locked block refuses to be reallocated.
  GlobalUnlock(a);
  // Large enough that the block cannot grow where it stands.
  ASSERT_EQ(GlobalReAlloc(a, 1 << 20, GMEM_MOVEABLE), a);
  char* moved = static_cast<char*>(GlobalLock(a));
  EXPECT_EQ(GlobalHandle(moved + (1 << 20) - 1), a);
  // The host's allocator may leave the block in place, so the old address is checked only after a
  // move. It may belong to something else by then, so the check asks only that it no longer leads
  // to a.
  if (moved != pa) {
    EXPECT_NE(GlobalHandle(pa), a) << "the old address is no longer the block's";
  }
  GlobalUnlock(a);
  ASSERT_EQ(GlobalFree(a), 0);
  EXPECT_EQ(GlobalHandle(moved), 0) << "a freed block's address has no handle";
  GlobalFree(empty);
  LocalFree(local);
}
TEST_F(MemoryTest, AtomsAreCountedAndMatchedWithoutCase) {
  ATOM app = GlobalAddAtom("PROGMAN");
  // Atoms made from strings start at 0xC000, which keeps them apart from the integer atoms below.
  EXPECT_GE(app, 0xC000);
  // Adding the same name again returns the same atom and raises its count, so two deletes are
  // needed before it is gone.
  EXPECT_EQ(GlobalAddAtom("progman"), app);
  EXPECT_EQ(GlobalFindAtom("ProgMan"), app);
  char name[16];
  EXPECT_EQ(GlobalGetAtomName(app, name, sizeof name), 7u);
  EXPECT_STREQ(name, "PROGMAN") << "the first spelling stays";
  // A buffer of 4 has room for three characters and the closing zero; the result counts only the
  // characters.
  EXPECT_EQ(GlobalGetAtomName(app, name, 4), 3u);
  EXPECT_STREQ(name, "PRO");
  EXPECT_EQ(GlobalDeleteAtom(app), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), app) << "one reference left";
  EXPECT_EQ(GlobalDeleteAtom(app), 0);
  EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
  EXPECT_EQ(GlobalDeleteAtom(app), app) << "no such atom any more";
  EXPECT_EQ(GlobalGetAtomName(app, name, sizeof name), 0u);

  EXPECT_EQ(GlobalAddAtom("#123"), 123) << "integer atoms are their number";
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(77)), 77);
  // The name of an integer atom is built from its number: '#' and three digits make four
  // characters.
  EXPECT_EQ(GlobalGetAtomName(123, name, sizeof name), 4u);
  EXPECT_STREQ(name, "#123");
  EXPECT_EQ(GlobalAddAtom(""), 0);
  EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0) << "255 characters at most";
  EXPECT_NE(GlobalAddAtom(std::string(255, 'x').c_str()), 0);
  // 0xC9 and 0xE9 are the capital and small accented e of the Windows character set, beyond what
  // ASCII case folding covers.
  ATOM accented = GlobalAddAtom("\xC9T\xC9");  // added before it is looked up
  EXPECT_EQ(GlobalFindAtom("\xE9t\xE9"), accented) << "accents fold too";
}

TEST_F(MemoryTest, ProcInstancesAndSegmentLocksAreCounted) {
  FARPROC proc = reinterpret_cast<FARPROC>(&GetTickCount);
  FARPROC instance = MakeProcInstance(proc, W16GetInstance());
  EXPECT_EQ(instance, proc) << "in protected mode the instance is the procedure";
  // Both calls return the same pointer, so only a count can tell that two instances are alive; two
  // frees bring it to 0 and the third must not take it below.
  MakeProcInstance(proc, W16GetInstance());
  EXPECT_EQ(w16test::LiveProcInstances(), 2);
  FreeProcInstance(instance);
  FreeProcInstance(instance);
  FreeProcInstance(instance);
  EXPECT_EQ(w16test::LiveProcInstances(), 0) << "a free too many is harmless";
  LockSegment(static_cast<UINT>(-1));
  EXPECT_EQ(w16test::LockedSegments(), 1);
  UnlockSegment(static_cast<UINT>(-1));
  // The second unlock has no lock to undo and must leave the count at 0.
  UnlockSegment(static_cast<UINT>(-1));
  EXPECT_EQ(w16test::LockedSegments(), 0);
}

}  // namespace
