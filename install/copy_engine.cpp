// The copy engine: the entries of one copy line are copied disk by disk through the shared copy
// buffer, keeping each file's DOS date and time; every decision goes to the caller's callback.
// A file is written beside its place and put there over the old one, so none is ever left torn.
#include <cstring>

#include "install.h"

#define FIND_ATTRIBUTES (_A_NORMAL | _A_RDONLY | _A_SYSTEM)
#define REPORT_SIZE (MAX_DIR + MAX_FILENAME + 2)  // a destination directory and a file name

// ---- One specification: its matching files ---------------------------------------------------

// Every file is written aside in its destination directory (under this name where the host
// needs one), given its date, and only then put in place of the old one: a copy that fails or
// is cut off leaves the old file whole.
#define ASIDE_NAME "INSTALL.$$$"

// Copies the bytes of one open file into another; 0, or 29 for a failed read or a short write.
// A read of less than the buffer is the file's end.
static WORD CopyBytes(HFILE in, HFILE out) {
  for (;;) {
    UINT got = _lread(in, CopyBuffer.data, CopyBuffer.size);
    if (got == 0) return 0;
    // A short write is a full disk.
    if (got == UINT(HFILE_ERROR) || _lwrite(out, CopyBuffer.data, got) != got)
      return DOSERR_WRITE_FAULT;
    if (got < CopyBuffer.size) return 0;
  }
}

// Copies one file; 0 also when its date cannot be read (the file is passed over), else the code.
static WORD CopyFile(LPCSTR sourceDir, LPCSTR foundName, LPCSTR destinationDir, LPCSTR destName) {
  char from[MAX_SPEC + MAX_FILENAME + 2], to[REPORT_SIZE], aside[REPORT_SIZE];
  // A source path without a directory is relative to the current one, not to the root.
  strcpy(from, sourceDir);
  if (from[0])
    AppendPathName(from, sizeof from, foundName);
  else
    strcpy(from, foundName);
  strcpy(to, destinationDir);
  strcpy(aside, destinationDir);
  if (!AppendPathName(to, sizeof to, destName) || !AppendPathName(aside, sizeof aside, ASIDE_NAME))
    return DOSERR_PATH_NOT_FOUND;

  HFILE in = _lopen(from, READ);
  if (in == HFILE_ERROR) return WORD(DosGetExtendedError());
  WORD date, time;
  if (DosGetFileTime(in, &date, &time) != 0) {
    _lclose(in);
    return 0;
  }
  HFILE out = DosCreateAside(aside);
  if (out == HFILE_ERROR) {
    WORD code = WORD(DosGetExtendedError());
    _lclose(in);
    return code;
  }
  // The last bytes of a small file reach the disk only when the date is set: a full disk may
  // show there, and the file must then not stand as copied.
  WORD result = CopyBytes(in, out);
  if (result == 0 && DosSetFileTime(out, date, time) != 0) result = DOSERR_WRITE_FAULT;
  if (_lclose(in) != 0 && result == 0) result = DOSERR_WRITE_FAULT;  // a read that failed late
  if (result != 0) {
    _lclose(out);  // which drops the file
    return result;
  }
  return WORD(DosPutInPlace(out, to));
}

// A .SYS file may stand on the disk as .SY$, so that it is not taken for a driver there.
static bool AlternateOf(LPCSTR sourcePath, LPSTR alternate) {
  LPCSTR point = strchr(FileNamePart(sourcePath), '.');
  if (!point || lstrcmpi(point + 1, "sys") != 0) return false;
  strcpy(alternate, sourcePath);
  alternate[strlen(alternate) - 1] = '$';
  return true;
}

static WORD CopyMatches(LPCSTR sourcePath, LPCSTR destinationDir) {
  if (strlen(sourcePath) > MAX_SPEC || strlen(FileNamePart(sourcePath)) > MAX_FILENAME ||
      strlen(destinationDir) > MAX_DIR)
    return DOSERR_PATH_NOT_FOUND;
  char alternate[MAX_SPEC + 1], directory[MAX_SPEC + 1];
  FIND_T find = {};
  // The search ends with the copy however it ends, also when the program is stopped inside it.
  struct EndSearch {
    FIND_T* find;
    ~EndSearch() { DosFindClose(find); }
  } endSearch{&find};
  bool fromAlternate =
      AlternateOf(sourcePath, alternate) && DosFindFirst(alternate, FIND_ATTRIBUTES, &find);
  if (!fromAlternate && !DosFindFirst(sourcePath, FIND_ATTRIBUTES, &find))
    return DOSERR_FILE_NOT_FOUND;
  strcpy(directory, sourcePath);
  TrimToDirectory(directory);
  LPCSTR sourceName = FileNamePart(sourcePath);
  bool pattern = strpbrk(sourceName, "*?") != nullptr;
  WORD result = 0;
  do {
    // From the alternate the file gets the name that was asked for; a pattern's matches get
    // theirs back one by one, so they are not all written into one file named by the pattern.
    char destName[sizeof find.name];
    strcpy(destName, fromAlternate && !pattern ? sourceName : find.name);
    if (fromAlternate && pattern)
      destName[strlen(destName) - 1] = sourceName[strlen(sourceName) - 1];
    result = CopyFile(directory, find.name, destinationDir, destName);
  } while (result == 0 && DosFindNext(&find));
  return result;
}

WORD CopyOneSpec(LPCSTR sourcePath, LPCSTR destinationDir) {
  if (!AcquireCopyBuffer()) return DOSERR_NOT_ENOUGH_MEMORY;
  WORD result = CopyMatches(sourcePath, destinationDir);
  ReleaseCopyBuffer();
  return result;
}

// ---- One entry: asking the callback ----------------------------------------------------------

static WORD Report(CopyCallback callback, WORD code, LPCSTR name) {
  char text[REPORT_SIZE];
  lstrcpyn(text, name, sizeof text);
  return callback(CB_ERROR, code, text);
}

// The resolved source path of an entry's specification; FALSE when it breaks a limit.
static bool ResolveSource(LPCSTR spec, LPSTR source) {
  return strlen(spec) <= MAX_SPEC && ResolvePath(spec, source, MAX_SPEC + 1) &&
         strlen(FileNamePart(source)) <= MAX_FILENAME;
}

// Copies one entry; 0 to go on with the next one, otherwise the code that ends the copy.
static WORD CopyEntry(LPSTR entry, LPCSTR destinationDir, CopyCallback callback) {
  if (!callback(CB_PROGRESS, 0, entry)) return COPY_STOPPED_BEFORE;
  char spec[MAX_DIR + 1], source[MAX_SPEC + 1], kept[MAX_FILENAME + 1];
  InfGetField(entry, 1, spec, sizeof spec);
  bool refused = !ResolveSource(spec, source);
  for (;;) {
    // A path beyond the limits is refused as DOS refuses one: the path is not found.
    WORD code = refused ? WORD(DOSERR_PATH_NOT_FOUND) : CopyOneSpec(source, destinationDir);
    if (code == 0) break;
    if (!refused) strcpy(kept, FileNamePart(source));
    if (!refused && (code == DOSERR_FILE_NOT_FOUND || code == DOSERR_PATH_NOT_FOUND)) {
      char directory[MAX_SPEC + 1];
      strcpy(directory, source);
      TrimToDirectory(directory);
      WORD answer = callback(CB_DISK, BYTE(spec[0]), directory);
      directory[MAX_SPEC] = 0;
      // A directory too long for the name is reported like any other that did not help.
      if (answer == CB_RETRY && AppendPathName(directory, sizeof directory, kept)) {
        strcpy(source, directory);
        continue;
      }
      if (answer == CB_STOP) return code;
    }
    refused = !ResolveSource(spec, source);
    char name[REPORT_SIZE];
    if (refused) {
      lstrcpyn(name, spec, sizeof name);
    } else if (code == DOSERR_WRITE_FAULT) {
      strcpy(name, destinationDir);
      AppendPathName(name, sizeof name, kept);
    } else {
      strcpy(name, source);
    }
    WORD answer = Report(callback, code, name);
    if (answer == CB_STOP) return code;
    if (answer != CB_RETRY) break;
  }
  if (!callback(CB_PROGRESS, 100, entry)) return COPY_STOPPED_AFTER;
  return 0;
}

// ---- A copy line: its entries, disk by disk ----------------------------------------------------

// Disks 1 to 9 are designated by their digit, disks 10 to 35 by a to z in either case; an entry
// without a disk prefix is on disk 1. 0 for an entry that names no disk.
static int DiskOf(LPCSTR entry) {
  if (!entry[0]) return 0;
  if (entry[1] != ':') return 1;
  char d = entry[0];
  if (d >= '1' && d <= '9') return d - '0';
  if (d >= 'a' && d <= 'z') return d - 'a' + 10;
  if (d >= 'A' && d <= 'Z') return d - 'A' + 10;
  return 0;
}

// An entry that names no disk could never be copied; it is reported as an invalid drive instead
// of being looked for on disk after disk for ever.
static WORD ReportNoDisk(LPSTR entry, CopyCallback callback) {
  for (;;) {
    WORD answer = Report(callback, DOSERR_INVALID_DRIVE, entry);
    if (answer == CB_STOP) return DOSERR_INVALID_DRIVE;
    if (answer != CB_RETRY) return 0;
  }
}

static WORD CopyLine(LPCSTR source, LPCSTR destination, CopyCallback callback) {
  char destinationDir[MAX_DIR + 1];
  bool list = source[0] == '#';
  if (!ResolvePath(destination, destinationDir, sizeof destinationDir) ||
      (list && strlen(source + 1) > MAX_SECTION)) {
    Report(callback, DOSERR_PATH_NOT_FOUND, list ? source : destination);
    return DOSERR_PATH_NOT_FOUND;
  }
  // A destination that climbs out of its folder, or names another, is refused as DOS refuses a
  // folder it may not write: the line ends there, as for one that cannot be made.
  if (!DestinationAllowed(destination, destinationDir)) {
    Report(callback, DOSERR_ACCESS_DENIED, destinationDir);
    return DOSERR_ACCESS_DENIED;
  }
  // The entries are the description's lines or the caller's text; the callback only reads them.
  LPSTR first = const_cast<LPSTR>(list ? InfFindSection(nullptr, source + 1) : source);
  if (!first) return 0;
  int remaining = list ? InfCountLines(first) : 1;
  if (!DosIsDirectory(destinationDir)) {
    WORD code = WORD(DosMakeDir(destinationDir));
    if (code != 0) {
      Report(callback, code, destinationDir);
      return code;
    }
  }
  callback(CB_BEGIN, 0, nullptr);
  for (int disk = 1; remaining > 0; ++disk) {
    WORD index = 0;
    for (LPSTR entry = first; entry;
         entry = list ? const_cast<LPSTR>(InfNextLine(entry)) : nullptr, ++index) {
      int entryDisk = DiskOf(entry);
      if (entryDisk != disk && !(entryDisk == 0 && disk == 1)) continue;
      --remaining;
      if (!callback(CB_FILTER, index, entry)) continue;
      WORD code =
          entryDisk ? CopyEntry(entry, destinationDir, callback) : ReportNoDisk(entry, callback);
      if (code != 0) return code;
    }
  }
  return 0;
}

WORD CopyEntries(LPCSTR source, LPCSTR destination, CopyCallback callback) {
  if (!source[0] || !destination[0]) return 0;
  BOOL held = AcquireCopyBuffer();
  WORD result = CopyLine(source, destination, callback);
  callback(CB_END, result, nullptr);
  if (held) ReleaseCopyBuffer();
  return result;
}
