// Loading a setup description: the file is found by the installer's search order, read through a
// small buffer and compacted into one block of global memory that lives as long as the program,
// with the index of its section headers after the text.
#include <cstring>
#include <vector>

#include "install.h"

#define READ_BUFFER_SIZE 1024

// Joins directory and name into path; FALSE when it does not fit (such a path is not tried).
static BOOL JoinPath(LPSTR path, int size, LPCSTR directory, int directoryLength, LPCSTR name) {
  bool separator = directoryLength > 0 && strchr("\\/:", directory[directoryLength - 1]);
  int length = directoryLength + (separator ? 0 : 1) + int(strlen(name));
  if (length >= size) return FALSE;
  memcpy(path, directory, size_t(directoryLength));
  path[directoryLength] = 0;
  if (!separator) strcat(path, "\\");
  strcat(path, name);
  return TRUE;
}

// The PATH variable of the program's environment: DOS directories separated by semicolons.
static LPCSTR PathVariable() {
  for (LPCSTR entry = GetDOSEnvironment(); entry && *entry; entry += strlen(entry) + 1)
    if (strncmp(entry, "PATH=", 5) == 0) return entry + 5;
  return "";
}

// Tries the name, the system folder and the folder of DestinationDir, then each PATH directory.
static HFILE OpenDescription(LPCSTR name) {
  HFILE file = _lopen(name, READ);
  if (file != HFILE_ERROR) return file;
  char path[OFS_MAXPATHNAME], directory[OFS_MAXPATHNAME];
  int destination = int(strnlen(DestinationDir, sizeof DestinationDir));
  if (JoinPath(directory, sizeof directory, DestinationDir, destination, "system") &&
      JoinPath(path, sizeof path, directory, int(strlen(directory)), name) &&
      (file = _lopen(path, READ)) != HFILE_ERROR)
    return file;
  if (JoinPath(path, sizeof path, DestinationDir, destination, name) &&
      (file = _lopen(path, READ)) != HFILE_ERROR)
    return file;
  for (LPCSTR p = PathVariable(); *p;) {
    const char* end = strchr(p, ';');
    int n = end ? int(end - p) : int(strlen(p));
    if (n > 0 && JoinPath(path, sizeof path, p, n, name) &&
        (file = _lopen(path, READ)) != HFILE_ERROR)
      return file;
    p += n;
    if (*p == ';') ++p;
  }
  return HFILE_ERROR;
}

// Compacts the open file into text; the compacted length, or 0 when the file cannot be read.
// The last byte is never read.
static UINT CompactFile(HFILE file, UINT input, BYTE* buffer, char* text) {
  InfCompactor compactor;
  InfCompactBegin(&compactor, text);
  while (input > 0) {
    UINT got = _lread(file, buffer, input < READ_BUFFER_SIZE ? input : READ_BUFFER_SIZE);
    if (got == UINT(HFILE_ERROR)) return 0;
    if (got == 0) break;  // the file became shorter while it was read
    InfCompactFeed(&compactor, buffer, got);
    input -= got;
  }
  return InfCompactEnd(&compactor);
}

// The descriptions InfLoad made, with their indexes; the installer holds one, tests a few.
struct IndexedDescription {
  SetupDescription text;
  const void* index;
};
static std::vector<IndexedDescription> indexed;

const void* InfIndexOf(SetupDescription description) {
  for (const IndexedDescription& d : indexed)
    if (d.text == description) return d.index;
  return nullptr;
}

// Grows the text's block by the section index and builds it there. Without the memory the
// description stays as it is, without index: the lookups scan it, with the same answers.
static char* AddIndex(HGLOBAL handle, char* text, UINT length) {
  UINT at = (length + 7) & ~7u;
  UINT size = InfIndexSize(text);
  GlobalUnlock(handle);
  bool grown = GlobalReAlloc(handle, at + size, 0) != 0;
  text = static_cast<char*>(GlobalLock(handle));
  if (grown) {
    InfBuildIndex(text, text + at, size);
    indexed.push_back(IndexedDescription{text, text + at});
  }
  return text;
}

SetupDescription InfLoad(LPCSTR name) {
  HFILE file = OpenDescription(name);
  if (file == HFILE_ERROR) return nullptr;
  SetupDescription text = InfLoadFile(file);
  _lclose(file);
  return text;
}

SetupDescription InfLoadFile(HFILE file) {
  // The length is a 16-bit number to the reader: a longer file is refused, not read wrapped.
  LONG length = _llseek(file, 0, 2);
  if (length < 0 || length > INF_MAX_FILE || _llseek(file, 0, 0) != 0) return nullptr;
  UINT input = length > 0 ? UINT(length - 1) : 0;
  HGLOBAL bufferHandle = GlobalAlloc(GHND, READ_BUFFER_SIZE);
  HGLOBAL textHandle = bufferHandle ? GlobalAlloc(GMEM_FIXED, InfCompactedSize(input)) : 0;
  char* text = nullptr;
  if (textHandle) {
    text = static_cast<char*>(GlobalLock(textHandle));
    BYTE* buffer = static_cast<BYTE*>(GlobalLock(bufferHandle));
    UINT length = CompactFile(file, input, buffer, text);
    if (length) {
      text = AddIndex(textHandle, text, length);
    } else {
      GlobalUnlock(textHandle);
      GlobalFree(textHandle);
      text = nullptr;
    }
    GlobalUnlock(bufferHandle);
  }
  if (bufferHandle) GlobalFree(bufferHandle);
  if (text && !InfCurrent) InfCurrent = text;
  return text;
}

void InfFree(SetupDescription description) {
  if (!description) return;
  if (description == InfCurrent) InfCurrent = nullptr;
  for (size_t i = 0; i < indexed.size(); ++i)
    if (indexed[i].text == description) indexed.erase(indexed.begin() + long(i));
  HGLOBAL handle = GlobalHandle(description);
  GlobalUnlock(handle);
  GlobalFree(handle);
}
