// The index of a loaded description: InfLoad builds it once, after the compacted text in the same
// block, so that a lookup takes a probe or two of hash tables where the scans pass over every line
// before the section, and every line of the section before the key.
//
// Sections. The scan finds a name of n characters at a header whose n characters after "[" equal
// it folded and are followed by "]"; a header holding several "]" can therefore be found by several
// names. The index keeps one entry for each of them, the first header only when names repeat, and
// the line the scan would answer (none for an empty section); headers after a 0x1A are never found.
//
// Keys. A value's search walks the section's lines from its first to the zero that ends it and
// takes the first line whose first n characters equal the key folded and are followed by blanks
// (none or more) and "=". The index keeps, for every section's first line, each such start of each
// line (a line may have several, with blanks in quotes), the first line only when starts repeat.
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

struct InfKeyEntry {
  DWORD hash;     // of the section's first line and the folded key; 0 marks an empty slot
  DWORD section;  // offset of the section's first line
  DWORD line;     // offset of the line holding the key
  DWORD length;   // of the key
};

// The section table (slots entries), then the key table.
struct InfIndex {
  DWORD slots;     // a power of two, at least twice the names
  DWORD keySlots;  // a power of two, at least twice the keys
  InfIndexEntry entry[1];
};

static BYTE Folded(char c) { return BYTE(BYTE(c) | 0x20); }

// FNV-1a over the folded bytes, one byte at a time so that a header's names are hashed as its
// text is walked; 0 is kept for empty slots.
static DWORD HashStep(DWORD hash, char c) { return (hash ^ Folded(c)) * 16777619u; }
static DWORD HashEnd(DWORD hash) { return hash ? hash : 1; }
#define HASH_START 2166136261u

// Calls header(start, end, next) for every line the plain section search passes, in its order:
// the line's text is [start, end) and next is the line after it. The search stops at a 0x1A.
template <class Header>
static void WalkLines(const char* text, Header header) {
  const char* p = text;
  while (*p != 0x1A) {
    const char* start = p;
    while (*p != 0 && *p != 0x1A) ++p;
    const char* next = p;
    while (*next == 0) ++next;
    header(start, p, next);
    p = next;
  }
}

// Calls found(name length, hash, header, line) for every name of every header the scan can
// reach, in the scan's order.
template <class Found>
static void WalkHeaders(const char* text, Found found) {
  WalkLines(text, [&](const char* header, const char* end, const char* next) {
    if (*header != '[') return;
    DWORD line = *next == '[' || *next == 0x1A ? NO_LINE : DWORD(next - text);
    DWORD hash = HASH_START;
    for (const char* c = header + 1; c < end; ++c) {
      if (*c == ']' && c > header + 1) found(DWORD(c - header - 1), HashEnd(hash), header, line);
      hash = HashStep(hash, *c);
    }
  });
}

static DWORD KeyHashStart(DWORD section) { return (HASH_START ^ section) * 16777619u; }

// Calls found(section, key length, hash, line) for every start of every line of every section
// that a value's search can take as its key, in the search's order. Each line is walked once: a
// run of blanks is measured once for all the starts that end in it.
template <class Found>
static void WalkKeys(const char* text, Found found) {
  WalkLines(text, [&](const char* header, const char*, const char* next) {
    if (*header != '[' || *next == '[' || *next == 0x1A) return;
    const DWORD section = DWORD(next - text);
    for (const char* line = next; line;) {
      size_t length = strlen(line);
      DWORD hash = KeyHashStart(section);
      const char* blanksEnd = line;  // where the run of blanks at k ends, once measured
      for (size_t k = 0; k < length; ++k) {
        char c = line[k];
        if (k > 0 && (c == '=' || InfIsBlank(c))) {
          if (blanksEnd <= line + k) {
            blanksEnd = line + k;
            while (InfIsBlank(*blanksEnd)) ++blanksEnd;
          }
          if (*blanksEnd == '=') found(section, DWORD(k), HashEnd(hash), DWORD(line - text));
        }
        hash = HashStep(hash, c);
      }
      line = line[length + 1] ? line + length + 1 : nullptr;
    }
  });
}

static DWORD SlotsFor(DWORD names) {
  DWORD slots = 2;
  while (slots < 2 * names) slots *= 2;
  return slots;
}

static DWORD SectionSlots(const char* text) {
  DWORD names = 0;
  WalkHeaders(text, [&names](DWORD, DWORD, const char*, DWORD) { ++names; });
  return SlotsFor(names);
}

static DWORD KeySlots(const char* text) {
  DWORD keys = 0;
  WalkKeys(text, [&keys](DWORD, DWORD, DWORD, DWORD) { ++keys; });
  return SlotsFor(keys);
}

static InfKeyEntry* KeysOf(InfIndex* index) {
  return reinterpret_cast<InfKeyEntry*>(index->entry + index->slots);
}
static const InfKeyEntry* KeysOf(const InfIndex* index) {
  return reinterpret_cast<const InfKeyEntry*>(index->entry + index->slots);
}

UINT InfIndexSize(const char* text) {
  return UINT(offsetof(InfIndex, entry) + SectionSlots(text) * sizeof(InfIndexEntry) +
              KeySlots(text) * sizeof(InfKeyEntry));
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
  index->slots = SectionSlots(text);
  index->keySlots = KeySlots(text);
  memset(index->entry, 0, size - offsetof(InfIndex, entry));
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
  InfKeyEntry* keys = KeysOf(index);
  DWORD keyMask = index->keySlots - 1;
  WalkKeys(text, [&](DWORD section, DWORD length, DWORD hash, DWORD line) {
    for (DWORD slot = hash & keyMask;; slot = (slot + 1) & keyMask) {
      InfKeyEntry& e = keys[slot];
      if (e.hash == 0) {
        e = InfKeyEntry{hash, section, line, length};
        return;
      }
      // Only the first line with a key counts, as the search stops there.
      if (e.hash == hash && e.section == section && e.length == length &&
          InfCompareFolded(text + line, text + e.line, int(length)))
        return;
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

LPCSTR InfIndexFindKey(const void* memory, const char* text, LPCSTR section, LPCSTR key, int n) {
  if (n <= 0) return nullptr;  // an empty key matches nothing
  const InfIndex* index = static_cast<const InfIndex*>(memory);
  const DWORD at = DWORD(section - text);
  DWORD hash = KeyHashStart(at);
  for (int i = 0; i < n; ++i) hash = HashStep(hash, key[i]);
  hash = HashEnd(hash);
  const InfKeyEntry* keys = KeysOf(index);
  DWORD mask = index->keySlots - 1;
  for (DWORD slot = hash & mask;; slot = (slot + 1) & mask) {
    const InfKeyEntry& e = keys[slot];
    if (e.hash == 0) return nullptr;
    if (e.hash == hash && e.section == at && e.length == DWORD(n) &&
        InfCompareFolded(key, text + e.line, n))
      return text + e.line;
  }
}
