// Loading a setup description: the file is found by the installer's search order, read through a
// small buffer and compacted into one block of global memory that lives as long as the program.
#include <cstring>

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

// Compacts the open file into text; FALSE when it cannot be read. The last byte is never read.
static BOOL CompactFile(HFILE file, UINT input, BYTE* buffer, char* text) {
  InfCompactor compactor;
  InfCompactBegin(&compactor, text);
  while (input > 0) {
    UINT got = _lread(file, buffer, input < READ_BUFFER_SIZE ? input : READ_BUFFER_SIZE);
    if (got == UINT(HFILE_ERROR)) return FALSE;
    if (got == 0) break;  // the file became shorter while it was read
    InfCompactFeed(&compactor, buffer, got);
    input -= got;
  }
  InfCompactEnd(&compactor);
  return TRUE;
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
    if (!CompactFile(file, input, buffer, text)) {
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
  HGLOBAL handle = GlobalHandle(description);
  GlobalUnlock(handle);
  GlobalFree(handle);
}
