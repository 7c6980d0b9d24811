// The global atom table: strings of up to 255 characters, matched without case, with reference
// counts; string atoms are 0xC000-0xFFFF, integer atoms ("#123" or MAKEINTATOM) are their value.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <w16/kernel.h>

#include "ansi_text.h"
#include "kernel_state.h"

namespace w16::kernel {
namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr size_t kMaxAtomName = 255;

struct AtomEntry {
  std::string name;
  int references = 0;
};

// Guards the table. FindIndex and Entry take no lock themselves, so their callers must already
// hold it.
std::mutex mutex;
// Slots are never erased one by one, since that would shift the later entries and change the atoms
// already handed out. A slot with 0 references is free for reuse.
std::vector<AtomEntry> table;  // index = atom - kFirstStringAtom

// An integer atom named by MAKEINTATOM or by "#n" text; 0 when the name is a string.
bool IntegerAtom(LPCSTR name, ATOM* value) {
  if (IS_INTRESOURCE(name)) {
    *value = LOWORD(name);
    return true;
  }
  // A lone "#" counts as a string name.
  if (name[0] != '#' || name[1] == 0) return false;
  unsigned long n = 0;
  for (const char* p = name + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + static_cast<unsigned long>(*p - '0');
    // Checking at each digit also keeps n from overflowing on long input. "#49151" is an integer
    // atom, while "#49152" reaches 0xC000 and is treated as a string.
    if (n >= kFirstStringAtom) return false;
  }
  *value = static_cast<ATOM>(n);
  return true;
}

int FindIndex(std::string_view name) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].references > 0 && AnsiEqualNoCase(table[i].name, name)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The pointer is good only while the lock is held, because adding an atom may move the table's
// storage.
AtomEntry* Entry(ATOM atom) {
  if (atom < kFirstStringAtom) return nullptr;
  size_t index = atom - kFirstStringAtom;
  return index < table.size() && table[index].references > 0 ? &table[index] : nullptr;
}

}  // namespace

void ResetAtoms() {
  std::lock_guard lock(mutex);
  table.clear();
}

}  // namespace w16::kernel

using namespace w16::kernel;

ATOM GlobalAddAtom(LPCSTR name) {
  if (!name) return 0;
  ATOM value;
  if (IntegerAtom(name, &value)) return value;
  size_t length = std::strlen(name);
  if (length == 0 || length > kMaxAtomName) return 0;
  std::lock_guard lock(mutex);
  int index = FindIndex(name);
  if (index < 0) {
    // Reuses the first free slot before growing the table, so a deleted atom's value can later
    // stand for another name.
    for (index = 0; index < static_cast<int>(table.size()); ++index) {
      if (table[index].references == 0) break;
    }
    if (index == static_cast<int>(table.size())) {
      // 0x10000 - 0xC000 = 16384 slots; the last, index 0x3FFF, gives atom 0xFFFF.
      if (table.size() >= 0x10000u - kFirstStringAtom) return 0;
      table.emplace_back();
    }
    // Only a new entry stores its name, so later adds in another case keep the first spelling.
    table[index].name = name;
  }
  ++table[index].references;
  return static_cast<ATOM>(kFirstStringAtom + index);
}

ATOM GlobalDeleteAtom(ATOM atom) {
  // Integer atoms have no entry to release, so deleting one succeeds at once. Here 0 means success
  // and the atom itself means failure.
  if (atom != 0 && atom < kFirstStringAtom) return 0;
  std::lock_guard lock(mutex);
  AtomEntry* entry = Entry(atom);
  if (!entry) return atom;
  if (--entry->references == 0) entry->name.clear();
  return 0;
}

ATOM GlobalFindAtom(LPCSTR name) {
  if (!name) return 0;
  ATOM value;
  if (IntegerAtom(name, &value)) return value;
  std::lock_guard lock(mutex);
  int index = FindIndex(name);
  return index < 0 ? 0 : static_cast<ATOM>(kFirstStringAtom + index);
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  if (!buffer || size <= 0 || atom == 0) return 0;
  std::string name;
  if (atom < kFirstStringAtom) {
    name.assign(1, '#').append(std::to_string(atom));
  } else {
    std::lock_guard lock(mutex);
    AtomEntry* entry = Entry(atom);
    if (!entry) return 0;
    // Copied so that the buffer is filled after the lock is released.
    name = entry->name;
  }
  // Leaves room for the final zero: atom 123 with size 4 gives "#12" and returns 3.
  size_t n = name.size() < static_cast<size_t>(size - 1) ? name.size() : size - 1;
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
  return static_cast<UINT>(n);
}
