// The installer's path texts: joining, splitting and searching DOS paths, turning the disk prefix
// of a specification into the directory that the disks section (or DestinationDir) gives, and
// the folders a copy line may write into.
#include <cstring>

#include "install.h"

static bool IsSlash(char c) { return c == '\\' || c == '/'; }

// Leading ".\" and "./" pairs say "here" and add nothing to a relative name.
static LPCSTR SkipHerePairs(LPCSTR name) {
  while (name[0] == '.' && IsSlash(name[1])) name += 2;
  return name;
}

BOOL AppendPathName(LPSTR path, int size, LPCSTR name) {
  if (name[0] && name[1] == ':') name += 2;
  name = SkipHerePairs(name);
  if (!name[0] || strcmp(name, ".") == 0) return TRUE;
  size_t length = strlen(path);
  bool separator = length > 0 && (IsSlash(path[length - 1]) || path[length - 1] == ':');
  size_t total = length + (separator ? 0 : 1) + strlen(name);
  if (total >= size_t(size)) return FALSE;
  if (!separator) path[length++] = '\\';
  strcpy(path + length, name);
  return TRUE;
}

LPCSTR FileNamePart(LPCSTR path) {
  LPCSTR name = path;
  for (LPCSTR p = path; *p; ++p)
    if (IsSlash(*p) || *p == ':') name = p + 1;
  return name;
}

void TrimToDirectory(LPSTR path) {
  size_t length = size_t(FileNamePart(path) - path);
  if (length >= 2 && IsSlash(path[length - 1]) && path[length - 2] != ':') --length;
  path[length] = 0;
}

static char UpperAZ(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
static bool EndsScan(char c) { return c == 0 || c == '\n' || c == '\r' || c == 0x1A; }

BOOL PathContains(LPCSTR directory, LPCSTR relativeName) {
  relativeName = SkipHerePairs(relativeName);
  if (!relativeName[0]) return TRUE;
  for (LPCSTR start = directory; !EndsScan(*start); ++start) {
    size_t i = 0;
    while (relativeName[i] && !EndsScan(start[i]) && UpperAZ(start[i]) == UpperAZ(relativeName[i]))
      ++i;
    if (!relativeName[i]) return TRUE;
  }
  return FALSE;
}

// Copies text into the buffer when it fits, and empties the buffer when it does not.
static BOOL Deliver(LPCSTR text, LPSTR out, int size) {
  size_t length = strlen(text);
  if (size <= 0) return FALSE;
  if (length >= size_t(size)) {
    out[0] = 0;
    return FALSE;
  }
  memcpy(out, text, length + 1);
  return TRUE;
}

// Room for a disk directory of the description with SourceDir in front of it and a specification
// after it; a longer text is refused by the limits of the buffers the engine resolves into.
#define COMPOSE_SIZE 512

int ResolveDiskPrefix(char designator, LPSTR directory, int size) {
  if (designator == '0')
    return Deliver(DestinationDir, directory, size) ? DISK_FOUND : DISK_TOO_LONG;
  char key[2] = {designator, 0}, value[COMPOSE_SIZE / 2], field[COMPOSE_SIZE / 2];
  if (!InfGetValue(nullptr, "disks", key, value, sizeof value)) return DISK_NONE;
  InfGetField(value, 1, field, sizeof field);
  char composed[COMPOSE_SIZE];
  if (field[0] && field[0] != '.') {
    strcpy(composed, field);
  } else {
    // A relative disk directory that SourceDir already names is SourceDir itself.
    strcpy(composed, SourceDir);
    if (!PathContains(SourceDir, field)) AppendPathName(composed, sizeof composed, field);
  }
  return Deliver(composed, directory, size) ? DISK_FOUND : DISK_TOO_LONG;
}

BOOL ResolvePath(LPCSTR spec, LPSTR path, int size) {
  char composed[COMPOSE_SIZE];
  int disk =
      spec[0] && spec[1] == ':' ? ResolveDiskPrefix(spec[0], composed, sizeof composed) : DISK_NONE;
  if (disk == DISK_NONE) return Deliver(spec, path, size);
  if (disk == DISK_TOO_LONG || !AppendPathName(composed, sizeof composed, spec + 2)) {
    if (size > 0) path[0] = 0;
    return FALSE;
  }
  return Deliver(composed, path, size);
}

// Both are resolved as the kernel resolves them ("." and ".." worked out, the drive and the case
// as DOS has them), so that what is compared is where a file would land.
BOOL PathWithin(LPCSTR path, LPCSTR folder) {
  OFSTRUCT p, f;
  if (!path[0] || !folder[0] || OpenFile(path, &p, OF_PARSE) == HFILE_ERROR ||
      OpenFile(folder, &f, OF_PARSE) == HFILE_ERROR)
    return FALSE;
  size_t length = strlen(f.szPathName);
  if (length > 0 && IsSlash(f.szPathName[length - 1])) --length;  // a root such as C:\ .
  return strncmp(p.szPathName, f.szPathName, length) == 0 &&
         (p.szPathName[length] == 0 || IsSlash(p.szPathName[length]));
}

BOOL DestinationAllowed(LPCSTR destination, LPCSTR destinationDir) {
  // A path that names no folder at all (a drive without a host folder) cannot be written either:
  // making it reports DOS's own error.
  OFSTRUCT parsed;
  if (OpenFile(destinationDir, &parsed, OF_PARSE) == HFILE_ERROR) return TRUE;
  if (destination[0] == '0' && destination[1] == ':') return PathWithin(destinationDir, DestinationDir);
  char windows[MAX_DIR + 1], system[MAX_DIR + 1];
  GetWindowsDirectory(windows, sizeof windows);
  GetSystemDirectory(system, sizeof system);
  return PathWithin(destinationDir, windows) || PathWithin(destinationDir, system);
}
