// Procedure instances and segment locks. In protected mode a procedure instance is the procedure
// itself; the kernel counts them, and the segment locks, so that tests can tell that a program
// gives back what it takes.
#include <map>
#include <mutex>

#include <w16/kernel.h>

#include "kernel_state.h"

namespace w16::kernel {
namespace {

std::mutex mutex;
std::map<FARPROC, int> instances;
int liveInstances = 0;
std::map<UINT, int> segmentLocks;
int lockedSegments = 0;

}  // namespace

void ResetProcInstances() {
  std::lock_guard lock(mutex);
  instances.clear();
  liveInstances = 0;
  segmentLocks.clear();
  lockedSegments = 0;
}

}  // namespace w16::kernel

using namespace w16::kernel;

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
  if (!proc) return nullptr;
  std::lock_guard lock(mutex);
  ++instances[proc];
  ++liveInstances;
  return proc;
}

void FreeProcInstance(FARPROC proc) {
  std::lock_guard lock(mutex);
  auto it = instances.find(proc);
  if (it == instances.end()) return;  // never made, or freed already: nothing to free
  if (--it->second == 0) instances.erase(it);
  --liveInstances;
}

void LockSegment(UINT segment) {
  std::lock_guard lock(mutex);
  ++segmentLocks[segment];
  ++lockedSegments;
}

void UnlockSegment(UINT segment) {
  std::lock_guard lock(mutex);
  auto it = segmentLocks.find(segment);
  if (it == segmentLocks.end()) return;
  if (--it->second == 0) segmentLocks.erase(it);
  --lockedSegments;
}

int w16test::LiveProcInstances() {
  std::lock_guard lock(mutex);
  return liveInstances;
}

int w16test::LockedSegments() {
  std::lock_guard lock(mutex);
  return lockedSegments;
}
