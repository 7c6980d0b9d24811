// Global and local memory with Win16's 16-bit handles, lock counts and error results. A locked
// moveable block never moves: its address is in the program's hands.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <w16/kernel.h>

#include "fault_injection.h"
#include "kernel_state.h"

namespace w16::kernel {
namespace {

// The largest block Windows 3.1 gave in 386 enhanced mode, and what GlobalCompact reports free.
constexpr DWORD kLargestBlock = 0x00FF0000;

struct Block {
  bool used = false;
  bool local = false;
  char* data = nullptr;
  DWORD size = 0;
  UINT flags = 0;
  int locks = 0;
};

std::mutex mutex;
// The program's blocks go with it, as Windows freed a task's memory when the task ended.
struct Blocks : std::vector<Block> {
  using std::vector<Block>::vector;
  ~Blocks() {
    for (Block& b : *this) std::free(b.data);
  }
};
Blocks blocks(1);  // slot 0 stands for the null handle
size_t nextSlot = 1;
// The global blocks by address, so that GlobalHandle finds the block holding a pointer without
// passing over every slot.
std::map<const char*, HANDLE> byAddress;

Block* Find(HANDLE h) {
  if (h == 0 || h >= blocks.size() || !blocks[h].used) return nullptr;
  return &blocks[h];
}

// The next free slot after the last one handed out, so that a freed handle is not at once
// reused and a stale one tends to fail instead of reaching another block.
HANDLE FreeSlot() {
  if (blocks.size() <= 0xFFFF) {
    blocks.emplace_back();
    return static_cast<HANDLE>(blocks.size() - 1);
  }
  for (size_t tried = 0; tried < 0xFFFF; ++tried) {
    size_t slot = nextSlot;
    nextSlot = nextSlot == 0xFFFF ? 1 : nextSlot + 1;
    if (!blocks[slot].used) return static_cast<HANDLE>(slot);
  }
  return 0;
}

HANDLE Allocate(UINT flags, DWORD bytes, bool local) {
  if (AllocationShouldFail(bytes) || bytes > kLargestBlock) return 0;
  std::lock_guard lock(mutex);
  HANDLE h = FreeSlot();
  if (h == 0) return 0;
  char* data = static_cast<char*>((flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1)
                                                           : std::malloc(bytes ? bytes : 1));
  if (!data) return 0;
  blocks[h] = Block{true, local, data, bytes, flags & ~GMEM_ZEROINIT, 0};
  if (!local) byAddress[data] = h;
  return h;
}

LPVOID Lock(HANDLE h) {
  std::lock_guard lock(mutex);
  Block* b = Find(h);
  if (!b) return nullptr;
  if ((b->flags & GMEM_MOVEABLE) && b->locks < 255) ++b->locks;
  return b->data;
}

BOOL Unlock(HANDLE h) {
  std::lock_guard lock(mutex);
  Block* b = Find(h);
  if (!b || !(b->flags & GMEM_MOVEABLE) || b->locks == 0) return FALSE;
  --b->locks;
  return b->locks > 0;
}

HANDLE Free(HANDLE h) {
  std::lock_guard lock(mutex);
  Block* b = Find(h);
  if (!b || b->locks > 0) return h;
  if (!b->local) byAddress.erase(b->data);
  std::free(b->data);
  *b = Block();
  return 0;
}

}  // namespace

void ResetMemory() {
  std::lock_guard lock(mutex);
  for (Block& b : blocks) std::free(b.data);
  blocks.assign(1, Block());
  byAddress.clear();
  nextSlot = 1;
}

}  // namespace w16::kernel

using namespace w16::kernel;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) { return Allocate(flags, bytes, false); }

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  std::lock_guard lock(mutex);
  Block* b = Find(mem);
  if (!b) return 0;
  if (flags & GMEM_MODIFY) {
    b->flags = (b->flags & ~(GMEM_MOVEABLE | GMEM_DISCARDABLE)) |
               (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE));
    return mem;
  }
  if (AllocationShouldFail(bytes) || bytes > kLargestBlock) return 0;
  if (b->locks > 0 && bytes > b->size) return 0;
  if (bytes != b->size) {
    auto entry = byAddress.extract(b->data);  // empty for a local block
    char* data = static_cast<char*>(std::realloc(b->data, bytes ? bytes : 1));
    if (data) {
      b->data = data;
      if (entry) entry.key() = data;
    }
    if (entry) byAddress.insert(std::move(entry));
    if (!data) return 0;
  }
  if ((flags & GMEM_ZEROINIT) && bytes > b->size) {
    std::memset(b->data + b->size, 0, bytes - b->size);
  }
  b->size = bytes;
  return mem;
}

LPVOID GlobalLock(HGLOBAL mem) { return Lock(mem); }
BOOL GlobalUnlock(HGLOBAL mem) { return Unlock(mem); }
HGLOBAL GlobalFree(HGLOBAL mem) { return Free(mem); }

DWORD GlobalSize(HGLOBAL mem) {
  std::lock_guard lock(mutex);
  Block* b = Find(mem);
  return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL mem) {
  std::lock_guard lock(mutex);
  Block* b = Find(mem);
  if (!b) return 0;
  return static_cast<UINT>(b->locks) | (b->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE));
}

DWORD GlobalCompact(DWORD) { return kLargestBlock; }

HGLOBAL GlobalHandle(const void* p) {
  std::lock_guard lock(mutex);
  auto it = byAddress.upper_bound(static_cast<const char*>(p));
  if (it == byAddress.begin()) return 0;
  --it;  // the block starting last at or before p
  const Block& b = blocks[it->second];
  return p < b.data + (b.size ? b.size : 1) ? static_cast<HGLOBAL>(it->second) : 0;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  // The local heap of a Win16 program is one 64 KB segment.
  if (bytes > 0xFFF0) return 0;
  return Allocate(flags, bytes, true);
}

LPVOID LocalLock(HLOCAL mem) { return Lock(mem); }
BOOL LocalUnlock(HLOCAL mem) { return Unlock(mem); }
HLOCAL LocalFree(HLOCAL mem) { return Free(mem); }

int w16test::LiveGlobalBlocks() {
  std::lock_guard lock(mutex);
  int live = 0;
  for (const Block& b : blocks) live += b.used && !b.local;
  return live;
}
