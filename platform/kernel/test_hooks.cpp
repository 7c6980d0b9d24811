// The kernel's failure injection for tests, and the reset to a fresh program. Counters are
// process-wide: the program may run on another thread than the test that sets them.
#include <atomic>

#include <w16/kernel.h>

#include "drive_map.h"
#include "fault_injection.h"
#include "file_table.h"
#include "folder_listing.h"
#include "kernel_state.h"

namespace w16::kernel {
namespace {

// A countdown: the n-th call from now is the one; 0 is off. "From" makes every later call fail too.
struct Countdown {
  std::atomic<int> left{0};
  std::atomic<bool> sticky{false};
  void Set(int n, bool from = false) {
    left = n > 0 ? n : 0;
    sticky = from && n > 0;
  }
  bool Hit() {
    int n = left.load();
    if (n == 0) return false;
    if (n == 1) {
      if (!sticky) left = 0;
      return true;
    }
    left = n - 1;
    return false;
  }
};

Countdown allocation, open, flush, writeFail, writeShort, writeStop, commit;
std::atomic<DWORD> allocationLimit{0};
std::atomic<bool> namelessRefused{false};

}  // namespace

bool AllocationShouldFail(DWORD bytes) {
  bool counted = allocation.Hit();
  DWORD limit = allocationLimit.load();
  return counted || (limit != 0 && bytes > limit);
}

bool OpenShouldFail() { return open.Hit(); }
bool CommitShouldFail() { return commit.Hit(); }
bool NamelessRefused() { return namelessRefused; }

bool FlushShouldFail() { return flush.Hit(); }

WriteFault NextWriteFault() {
  bool stop = writeStop.Hit();
  bool fail = writeFail.Hit();
  bool shortened = writeShort.Hit();
  if (stop) return WriteFault::Stop;
  if (fail) return WriteFault::Fail;
  if (shortened) return WriteFault::Short;
  return WriteFault::None;
}

void ResetFaults() {
  allocation.Set(0);
  open.Set(0);
  flush.Set(0);
  writeFail.Set(0);
  writeShort.Set(0);
  writeStop.Set(0);
  commit.Set(0);
  allocationLimit = 0;
  namelessRefused = false;
}

}  // namespace w16::kernel

namespace w16test {

void FailAllocation(int n) { w16::kernel::allocation.Set(n); }
void FailAllocationsFrom(int n) { w16::kernel::allocation.Set(n, true); }
void LimitAllocation(DWORD bytes) { w16::kernel::allocationLimit = bytes; }
void FailOpen(int n) { w16::kernel::open.Set(n); }
void FailFlush(int n) { w16::kernel::flush.Set(n); }
void FailWrite(int n) { w16::kernel::writeFail.Set(n); }
void ShortWrite(int n) { w16::kernel::writeShort.Set(n); }
void StopAtWrite(int n) { w16::kernel::writeStop.Set(n); }
void FailCommit(int n) { w16::kernel::commit.Set(n); }
void RefuseNamelessFiles(bool refuse) { w16::kernel::namelessRefused = refuse; }

void ResetKernel() {
  using namespace w16::kernel;
  ResetFaults();
  ResetFiles();
  ResetMemory();
  ResetAtoms();
  ResetProcInstances();
  ResetModules();
  ResetSystemState();
  ResetDrives();
  ResetFolderListings();
}

}  // namespace w16test
