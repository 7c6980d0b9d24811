// The installer's own header: its constants, types and globals, and the functions of each of its
// files, listed under the file that holds them.
#pragma once
#include <w16/w16.h>

// ---- Limits of the texts the installer keeps -------------------------------------------------
#define MAX_SPEC 65  // a source specification, a resolved source path, a disk directory buffer
#define MAX_DIR 127  // a destination directory; also the room callers give for values and fields
#define MAX_FILENAME 12  // a DOS 8.3 file name
#define MAX_SECTION 43   // the section name of a #name specification
#define MAX_DESTDIR 64   // DestinationDir as typed in the Installation dialog

// ---- install_globals.cpp: the program-wide state ------------------------------------------------
// A SetupDescription is the first byte of the compacted text of a loaded description.
typedef const char* SetupDescription;
extern char DestinationDir[MAX_DESTDIR + 1];
extern char SourceDir[MAX_SPEC + 1];
extern SetupDescription InfCurrent;  // the first description loaded; lookups given none use it

// ---- inf_compact.cpp: the compaction of a description's bytes ----------------------------------
// Compaction is fed the file's bytes in pieces of any size, as InfLoad reads them.
struct InfCompactor {
  char* out;
  UINT length;
  bool quoting;
  bool inComment;
  bool afterLineFeed;
};
UINT InfCompactedSize(UINT inputLength);  // the room the compacted text of so many bytes can need
void InfCompactBegin(InfCompactor* c, char* out);
void InfCompactFeed(InfCompactor* c, const BYTE* bytes, UINT count);
UINT InfCompactEnd(InfCompactor* c);  // writes the end mark; the compacted text's length

// ---- setup_description.cpp: loading a description ----------------------------------------------
#define INF_MAX_FILE 0xFFFF  // longest description file: its length must fit in 16 bits
SetupDescription InfLoad(LPCSTR name);
void InfFree(SetupDescription description);  // when it is the current one, none is current

// ---- inf_lookup.cpp: the lookups, read-only linear scans of the compacted text ------------------
BOOL InfCompareFolded(LPCSTR name, LPCSTR text, int n);
LPCSTR InfFindSection(SetupDescription description, LPCSTR name);
LPCSTR InfNextLine(LPCSTR line);
int InfCountLines(LPCSTR line);
// Values and fields are cut to the buffer's size (terminator included) and always terminated.
BOOL InfGetValue(SetupDescription description, LPCSTR section, LPCSTR key, LPSTR value, int size);
BOOL InfLookup(LPCSTR dottedName, LPSTR value, int size);
BOOL InfGetField(LPCSTR text, int n, LPSTR field, int size);

// ---- install_paths.cpp: DOS path texts and the disks of the description ------------------------
// AppendPathName leaves the path as it was and returns FALSE when the result would not fit in size.
BOOL AppendPathName(LPSTR path, int size, LPCSTR name);
LPCSTR FileNamePart(LPCSTR path);
void TrimToDirectory(LPSTR path);
BOOL PathContains(LPCSTR directory, LPCSTR relativeName);
// ResolveDiskPrefix gives the directory of a disk designator ("0" is DestinationDir); ResolvePath
// puts that directory in place of a specification's disk prefix. A result that does not fit in
// size empties the buffer and is refused (DISK_TOO_LONG, FALSE), never cut.
#define DISK_NONE (-1)
#define DISK_TOO_LONG 0
#define DISK_FOUND 1
int ResolveDiskPrefix(char designator, LPSTR directory, int size);
BOOL ResolvePath(LPCSTR spec, LPSTR path, int size);

// ---- copy_buffer.cpp: the one buffer every copy goes through -----------------------------------
#define COPY_BUFFER_SIZE 61440
struct CopyBufferState {
  HGLOBAL handle;
  BYTE* data;
  UINT size;  // what could be had: 61440 or the first success when halving
  int users;
};
extern CopyBufferState CopyBuffer;
BOOL AcquireCopyBuffer();  // FALSE when no memory at all could be had
void ReleaseCopyBuffer();

// ---- copy_engine.cpp: copying the entries of one copy line -------------------------------------
#define CB_ERROR 1
#define CB_PROGRESS 2
#define CB_DISK 3
#define CB_FILTER 4
#define CB_BEGIN 5
#define CB_END 6
#define CB_STOP 0   // CB_ERROR, CB_DISK: stop everything
#define CB_GO_ON 1  // CB_ERROR: next entry; CB_DISK: report the error
#define CB_RETRY \
  2  // CB_ERROR: the same entry again; CB_DISK: again in the directory now in the text
#define COPY_STOPPED_BEFORE 18  // the result when CB_PROGRESS 0 answers stop
#define COPY_STOPPED_AFTER 1    // the result when CB_PROGRESS 100 answers stop
// The text is writable only for CB_DISK: the engine's directory buffer of MAX_SPEC characters.
typedef WORD(CALLBACK* CopyCallback)(WORD kind, WORD value, LPSTR text);
WORD CopyEntries(LPCSTR source, LPCSTR destination, CopyCallback callback);
WORD CopyOneSpec(LPCSTR sourcePath, LPCSTR destinationDir);
