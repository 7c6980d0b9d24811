// The section-header index of a loaded description: InfLoad builds it once, after the compacted
// text in the same block, by the same walk as the plain section search, so that a lookup takes
// one probe of a hash table where the scan passes over every line before the section.
//
// The scan finds a name of n characters at a header whose n characters after "[" equal it folded
// and are followed by "]"; a header holding several "]" can therefore be found by several names.
// The index keeps one entry for each of them, the first header only when names repeat, and the
// line the scan would answer (none for an empty section); headers after a 0x1A are never found.
#include <cstddef>
#include <cstring>

#include "install.h"

#define NO_LINE 0xFFFFFFFFu

struct InfIndexEntry {
  DWORD hash;    // of the folded name; 0 marks an empty slot (no name hashes to 0, see Hash)
  DWORD header;  // offset of the header's "["
  DWORD line;    // offset of the section's first line, or NO_LINE
  DWORD length;  // of the name
};

struct InfIndex {
  DWORD slots;  // a power of two, at least twice the names
  InfIndexEntry entry[1];
};

static BYTE Folded(char c) { return BYTE(BYTE(c) | 0x20); }

// FNV-1a over the folded bytes, one byte at a time so that a header's names are hashed as its
// text is walked; 0 is kept for empty slots.
static DWORD HashStep(DWORD hash, char c) { return (hash ^ Folded(c)) * 16777619u; }
static DWORD HashEnd(DWORD hash) { return hash ? hash : 1; }
#define HASH_START 2166136261u

// Calls found(name length, hash, header, line) for every name of every header the scan can
// reach, in the scan's order.
template <class Found>
static void WalkHeaders(const char* text, Found found) {
  const char* p = text;
  while (*p != 0x1A) {
    const char* header = p;
    while (*p != 0 && *p != 0x1A) ++p;
    const char* next = p;
    while (*next == 0) ++next;
    if (*header == '[') {
      DWORD line = *next == '[' || *next == 0x1A ? NO_LINE : DWORD(next - text);
      DWORD hash = HASH_START;
      for (const char* c = header + 1; c < p; ++c) {
        if (*c == ']' && c > header + 1) found(DWORD(c - header - 1), HashEnd(hash), header, line);
        hash = HashStep(hash, *c);
      }
    }
    p = next;
  }
}

static DWORD SlotsFor(const char* text) {
  DWORD names = 0;
  WalkHeaders(text, [&names](DWORD, DWORD, const char*, DWORD) { ++names; });
  DWORD slots = 2;
  while (slots < 2 * names) slots *= 2;
  return slots;
}

UINT InfIndexSize(const char* text) {
  return UINT(offsetof(InfIndex, entry) + SlotsFor(text) * sizeof(InfIndexEntry));
}

static bool SameName(const char* text, const InfIndexEntry& e, LPCSTR name, DWORD length) {
  if (e.length != length) return false;
  const char* header = text + e.header + 1;
  for (DWORD i = 0; i < length; ++i)
    if (Folded(header[i]) != Folded(name[i])) return false;
  return true;
}

void InfBuildIndex(const char* text, void* memory, UINT size) {
  InfIndex* index = static_cast<InfIndex*>(memory);
  index->slots = DWORD((size - offsetof(InfIndex, entry)) / sizeof(InfIndexEntry));
  memset(index->entry, 0, index->slots * sizeof(InfIndexEntry));
  DWORD mask = index->slots - 1;
  WalkHeaders(text, [&](DWORD length, DWORD hash, const char* header, DWORD line) {
    for (DWORD slot = hash & mask;; slot = (slot + 1) & mask) {
      InfIndexEntry& e = index->entry[slot];
      if (e.hash == 0) {
        e = InfIndexEntry{hash, DWORD(header - text), line, length};
        return;
      }
      // Only the first header with a name counts, as the scan stops there.
      if (e.hash == hash && SameName(text, e, header + 1, length)) return;
    }
  });
}

LPCSTR InfIndexFind(const void* memory, const char* text, LPCSTR name, int n) {
  if (n <= 0) return nullptr;  // an empty name matches nothing
  const InfIndex* index = static_cast<const InfIndex*>(memory);
  DWORD hash = HASH_START;
  for (int i = 0; i < n; ++i) hash = HashStep(hash, name[i]);
  hash = HashEnd(hash);
  DWORD mask = index->slots - 1;
  for (DWORD slot = hash & mask;; slot = (slot + 1) & mask) {
    const InfIndexEntry& e = index->entry[slot];
    if (e.hash == 0) return nullptr;
    if (e.hash == hash && SameName(text, e, name, DWORD(n)))
      return e.line == NO_LINE ? nullptr : text + e.line;
  }
}
