// The lookups of a loaded setup description: sections, their lines, keys, dotted names and fields.
// Sections and keys are found through the index InfLoad keeps, or else by scanning the compacted
// text, which ends in two zero bytes and 0x1A; no scan goes past that end for any text the reader
// has compacted.
#include <cstring>

#include "install.h"

static bool IsSeparator(char c) { return c == '=' || c == ','; }

// Setting bit 0x20 folds letters to one case (and pairs a few punctuation marks, as it always did).
// The text ends at its zero byte even where a name's character would fold to the same value.
static bool EqualFolded(LPCSTR name, int n, LPCSTR text) {
  if (n <= 0) return false;
  for (int i = 0; i < n; ++i) {
    if (text[i] == 0 || (BYTE(name[i]) | 0x20) != (BYTE(text[i]) | 0x20)) return false;
  }
  return true;
}

BOOL InfCompareFolded(LPCSTR name, LPCSTR text, int n) { return EqualFolded(name, n, text); }

static LPCSTR FindSection(LPCSTR p, const void* index, LPCSTR name, int n) {
  if (!p) return nullptr;
  if (index) return InfIndexFind(index, p, name, n);
  bool found = false;
  while (*p != 0x1A && !found) {
    if (*p == '[' && EqualFolded(name, n, p + 1) && p[1 + n] == ']') found = true;
    while (*p != 0 && *p != 0x1A) ++p;
    while (*p == 0) ++p;
  }
  if (!found || *p == '[' || *p == 0x1A) return nullptr;
  return p;
}

// The text a lookup reads (the current description when none is named) and its index, if any.
static LPCSTR TextOf(SetupDescription description, const void** index) {
  LPCSTR text = description ? description : InfCurrent;
  *index = text ? InfIndexOf(text) : nullptr;
  return text;
}

LPCSTR InfFindSection(SetupDescription description, LPCSTR name) {
  const void* index;
  LPCSTR text = TextOf(description, &index);
  return FindSection(text, index, name, int(strlen(name)));
}

LPCSTR InfNextLine(LPCSTR line) {
  if (!line) return nullptr;
  line += strlen(line) + 1;
  return *line ? line : nullptr;
}

int InfCountLines(LPCSTR line) {
  int count = 0;
  for (; line; line = InfNextLine(line)) ++count;
  return count;
}

static void CopyCut(LPSTR out, int size, LPCSTR from, size_t length) {
  if (size <= 0) return;
  if (length > size_t(size - 1)) length = size_t(size - 1);
  memcpy(out, from, length);
  out[length] = 0;
}

static bool IsTrimmed(char c) { return InfIsBlank(c) || c == '"'; }

// A value with a separator outside quotes is a field list and is kept whole, quotes and all;
// any other value loses blanks and quotes at both ends.
static void CopyValue(LPCSTR v, LPSTR value, int size) {
  bool quoting = false, list = false;
  for (LPCSTR p = v; *p && !list; ++p) {
    if (*p == '"')
      quoting = !quoting;
    else if (!quoting && IsSeparator(*p))
      list = true;
  }
  LPCSTR end = v + strlen(v);
  if (!list) {
    while (v < end && IsTrimmed(*v)) ++v;
    while (end > v && IsTrimmed(end[-1])) --end;
  }
  CopyCut(value, size, v, size_t(end - v));
}

static BOOL GetValue(SetupDescription description, LPCSTR section, int sectionLength, LPCSTR key,
                     int keyLength, LPSTR value, int size) {
  if (size > 0) value[0] = 0;
  const void* index;
  LPCSTR text = TextOf(description, &index);
  LPCSTR first = FindSection(text, index, section, sectionLength);
  if (first && index) {
    LPCSTR line = InfIndexFindKey(index, text, first, key, keyLength);
    if (!line) return FALSE;
    LPCSTR p = line + keyLength;
    while (InfIsBlank(*p)) ++p;
    CopyValue(p + 1, value, size);
    return TRUE;
  }
  LPCSTR next;
  for (LPCSTR line = first; line; line = next) {
    size_t length = strlen(line);
    next = line[length + 1] ? line + length + 1 : nullptr;
    // Only a line whose key's characters are followed by "=" or a blank can match: that one
    // character passes over most lines before their key is compared.
    if (length <= size_t(keyLength < 0 ? 0 : keyLength) ||
        (line[keyLength] != '=' && !InfIsBlank(line[keyLength])) ||
        !EqualFolded(key, keyLength, line))
      continue;
    LPCSTR p = line + keyLength;
    while (InfIsBlank(*p)) ++p;
    if (*p != '=') continue;
    CopyValue(p + 1, value, size);
    return TRUE;
  }
  return FALSE;
}

BOOL InfGetValue(SetupDescription description, LPCSTR section, LPCSTR key, LPSTR value, int size) {
  return GetValue(description, section, int(strlen(section)), key, int(strlen(key)), value, size);
}

BOOL InfLookup(LPCSTR dottedName, LPSTR value, int size) {
  LPCSTR point = strrchr(dottedName, '.');
  if (!point) {
    if (size > 0) value[0] = 0;
    return FALSE;
  }
  return GetValue(nullptr, dottedName, int(point - dottedName), point + 1, int(strlen(point + 1)),
                  value, size);
}

// Moves past one field: to just after its separator, or to the end of the text.
static LPCSTR SkipField(LPCSTR p, bool* ended) {
  bool quoting = false;
  for (; *p; ++p) {
    if (*p == '"')
      quoting = !quoting;
    else if (!quoting && IsSeparator(*p))
      return p + 1;
  }
  *ended = true;
  return p;
}

BOOL InfGetField(LPCSTR text, int n, LPSTR field, int size) {
  if (size > 0) field[0] = 0;
  // A text whose first separator is an unquoted equal sign is key=fields: the key is no field.
  LPCSTR p = text;
  int quotes = 0;
  while (*p && !IsSeparator(*p)) quotes += *p++ == '"';
  p = (*p == '=' && quotes % 2 == 0) ? p + 1 : text;
  if (n < 1) return FALSE;
  for (int i = 1; i < n; ++i) {
    bool ended = false;
    p = SkipField(p, &ended);
    if (ended) return FALSE;
  }
  while (InfIsBlank(*p)) ++p;
  int length = 0;
  bool quoting = false;
  for (; *p && (quoting || !IsSeparator(*p)); ++p) {
    if (*p == '"')
      quoting = !quoting;
    else if (length < size - 1)
      field[length++] = *p;
  }
  while (length > 0 && IsTrimmed(field[length - 1])) --length;
  if (size > 0) field[length] = 0;
  return TRUE;
}
