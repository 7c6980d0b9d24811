// KERNEL services of the layer: global memory, atoms, profiles, files, DOS services, drives,
// strings and formatting, modules and the program entry. Win16 semantics and error results.
#pragma once
#include <stdarg.h>

#include "types.h"

W16_BEGIN_C_API

// ---- Global and local memory -------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE GMEM_DDESHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);  // TRUE while the block stays locked
HGLOBAL GlobalFree(HGLOBAL mem);  // 0 on success, the handle when it could not be freed
DWORD GlobalSize(HGLOBAL mem);
UINT GlobalFlags(HGLOBAL mem);  // low byte: lock count
DWORD GlobalCompact(DWORD minFree);
HGLOBAL GlobalHandle(const void* p);  // the handle of a locked or fixed block's address

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL LocalAlloc(UINT flags, UINT bytes);
LPVOID LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalFree(HLOCAL mem);

void LockSegment(UINT segment);
void UnlockSegment(UINT segment);
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// ---- Atoms -------------------------------------------------------------------------------
ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);  // 0 on success
ATOM GlobalFindAtom(LPCSTR name);
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);

// ---- Profiles ----------------------------------------------------------------------------
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size,
                            LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// ---- Files -------------------------------------------------------------------------------
#define HFILE_ERROR ((HFILE) - 1)
#define OFS_MAXPATHNAME 128
typedef struct OFSTRUCT OFSTRUCT;
struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];
};
typedef OFSTRUCT* LPOFSTRUCT;

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_SEARCH 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// Files are buffered per handle: a write of less than 4 KB reaches the host file when the handle
// is closed or flushed by a later call, larger writes at once. Every handle of the program sees
// every write; another process sees them after _lclose.
HFILE OpenFile(LPCSTR name, LPOFSTRUCT of, UINT style);
HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);
UINT _lread(HFILE file, void* buffer, UINT bytes);  // (UINT)HFILE_ERROR on failure
UINT _lwrite(HFILE file, const void* buffer, UINT bytes);  // 0 bytes: cut the file here
LONG _llseek(HFILE file, LONG offset, int origin);  // -1 on failure
HFILE _lclose(HFILE file);  // 0, or HFILE_ERROR
#define READ 0
#define WRITE 1
#define READ_WRITE 2

// ---- DOS services ------------------------------------------------------------------------
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// DOS extended error codes the layer produces (mapped from the host's errno).
#define DOSERR_INVALID_FUNCTION 1
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_TOO_MANY_OPEN_FILES 4
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_HANDLE 6
#define DOSERR_NOT_ENOUGH_MEMORY 8
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_CURRENT_DIRECTORY 16
#define DOSERR_NOT_SAME_DEVICE 17
#define DOSERR_NO_MORE_FILES 18
#define DOSERR_WRITE_PROTECT 19
#define DOSERR_NOT_READY 21
#define DOSERR_WRITE_FAULT 29
#define DOSERR_READ_FAULT 30
#define DOSERR_SHARING_VIOLATION 32
#define DOSERR_LOCK_VIOLATION 33
#define DOSERR_DISK_FULL 39
#define DOSERR_NETWORK 50
#define DOSERR_FILE_EXISTS 80
#define DOSERR_CANNOT_MAKE 82

// The find buffer of find first/next, in the shape of the DOS disk transfer area.
typedef struct FIND_T FIND_T;
struct FIND_T {
  BYTE reserved[21];
  BYTE attrib;
  WORD wr_time;
  WORD wr_date;
  DWORD size;
  char name[13];
  void* search;  // the layer's search state; freed when the search ends
};

BOOL DosFindFirst(LPCSTR pattern, UINT attributes, FIND_T* find);
BOOL DosFindNext(FIND_T* find);
void DosFindClose(FIND_T* find);  // ends a search early; harmless after the last match
UINT DosMakeDir(LPCSTR path);  // 0, or the DOS extended error code
UINT DosRemoveDir(LPCSTR path);
BOOL DosIsDirectory(LPCSTR path);  // changes into it and back, keeping drive and directory
UINT DosChangeDir(LPCSTR path);
UINT DosGetDrive();  // 1 = A
UINT DosSetDrive(UINT drive);  // 0, or the DOS extended error code
// "C:\DIR" of the given drive (0 = current); 0, or the DOS extended error code.
UINT DosGetCurrentDir(UINT drive, LPSTR buffer, int size);
LONG DosGetDiskFree(UINT drive);  // 0 = current; sectors x bytes (16-bit) x clusters; -1 invalid
UINT DosGetFileTime(HFILE file, WORD* date, WORD* time);
UINT DosSetFileTime(HFILE file, WORD date, WORD time);
UINT DosRename(LPCSTR from, LPCSTR to);
UINT DosReplaceFile(LPCSTR from, LPCSTR to);  // renames over an existing file in one step
// A new file written beside its place and put there whole, so that whoever looks, and a program
// stopped at any point, finds the old file or the new one. DosCreateAside makes it, open for
// writing: without a name where the host can, so that a stop leaves nothing behind, else under
// path, a name beside the place. DosPutInPlace puts it at to, over a file that is not read-only,
// and closes the handle (0, or the DOS error code; the file is then dropped). Closed with
// _lclose instead, the file is dropped.
HFILE DosCreateAside(LPCSTR path);
UINT DosPutInPlace(HFILE file, LPCSTR to);
// Commits an open file: its buffered bytes written and the whole on the disk, as DOS's commit
// call does; a new version is committed before it replaces the old. 0, or the DOS error code.
UINT DosCommitFile(HFILE file);
UINT DosDelete(LPCSTR path);
UINT DosGetExtendedError();  // of the last failing file or DOS call of this thread
BOOL DosMatchWildcard(LPCSTR pattern, LPCSTR name);  // DOS 8.3 rules, no case

// Drives and DOS paths: the host folder of a DOS path (case-insensitive for names that exist).
// Returns false when the drive is not mapped. Used by the layer and by tests.
bool W16HostPath(LPCSTR dosPath, char* hostPath, size_t size);
bool W16DosPathOfHost(const char* hostPath, LPSTR dosPath, int size);
// The DOS path of the file that a path names once its symbolic links are followed (the path
// itself when it is no link), so that a new version written beside it and put in its place
// replaces the file and leaves the link a link. False when that file's folder does not exist or
// lies on no mapped drive.
bool W16LinkTarget(LPCSTR dosPath, LPSTR target, int size);
// Locks of files that several programs change: our programs take one on a shared file for the
// whole of each change, from reading what they change to their last write. Advisory and
// exclusive, on the file that name stands for (a bare name as OpenFile finds it, else in the
// current directory), its symbolic links followed; gone when the program ends however it ends.
// W16LockFile waits up to waitMs (W16_WAIT_FOREVER: no limit) and gives the lock in *lock; with
// create a missing file is made, empty and for its owner only. 0, or the DOS error code:
// DOSERR_LOCK_VIOLATION when another program still held the lock, DOSERR_CANNOT_MAKE when the
// missing file could not be made.
#define W16_WAIT_FOREVER 0xFFFFFFFFu
UINT W16LockFile(LPCSTR name, BOOL create, DWORD waitMs, int* lock);
void W16UnlockFile(int lock);
// Puts a file made by DosCreateAside in the place of the locked file, with that file's mode and
// owner, and locked: the lock now holds the new file, and no waiter finds it unlocked. The aside
// handle is closed; 0, or the DOS error code (the aside is then dropped).
UINT W16ReplaceLockedFile(int lock, HFILE aside);
// A watch on a file that other programs change, named as for W16LockFile: it sees the file
// written, made, removed, or another file renamed over it. W16FileChanged reads, without
// waiting, whether any of that happened since the watch began or the last call. 0 when the host
// cannot watch it.
int W16WatchFile(LPCSTR name);
BOOL W16FileChanged(int watch);
void W16EndWatch(int watch);
// The DOS environment block: "NAME=value" strings, each ending in a zero, a second zero after the
// last. PATH holds the host PATH in DOS form ("Z:\USR\BIN;D:\TOOLS"); TEMP and TMP are set too.
// Valid until the next call.
LPSTR GetDOSEnvironment();

// ---- Time, version, errors ---------------------------------------------------------------
DWORD GetVersion();  // 3.10: low byte 3, high byte 10
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);
typedef struct W16DATE W16DATE;
struct W16DATE {
  int year;
  int month;
  int day;
  int dayOfWeek;  // 0 = Sunday
};
void W16GetDate(W16DATE* date);  // the system date, or W16_DATE when set
DWORD GetTickCount();
DWORD GetCurrentTime();
#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
UINT SetErrorMode(UINT mode);
// > 31 on success. Returns once the started program first waits for input (or has ended, or
// after 10 s), as the cooperative scheduler of Windows 3.x let a new task run up to its first
// wait: a caller may talk to the new program's windows at once.
UINT WinExec(LPCSTR commandLine, UINT show);
// Called by USER at the program's first wait for input: tells a WinExec that started this
// program that it is up. Does nothing after the first call or for a program not so started.
void W16ProgramReady();
void FatalExit(int code);

// ---- Strings -----------------------------------------------------------------------------
// Windows' format rules: %[-][#][0][width][.precision][l]type with type d i u x X c s, and %%.
// Without l, d i u x X take the 16-bit int of Win16 (the low word of the argument); with l the
// 32-bit LONG. No floating point. At most 1024 bytes are written, the terminator included.
int wsprintf(LPSTR out, LPCSTR format, ...);
int wvsprintf(LPSTR out, LPCSTR format, va_list args);
// a * b / c rounded to the nearest; -32768 when c is 0 or the result leaves the 16-bit int.
int MulDiv(int a, int b, int c);
int lstrlen(LPCSTR s);
LPSTR lstrcpy(LPSTR to, LPCSTR from);
LPSTR lstrcpyn(LPSTR to, LPCSTR from, int size);
LPSTR lstrcat(LPSTR to, LPCSTR from);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR AnsiNext(LPCSTR s);
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);
LPSTR AnsiUpper(LPSTR s);  // a string, or one character in the low byte
LPSTR AnsiLower(LPSTR s);
BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);
// Windows-1252 and Unicode, for the edges of the layer (glyphs, the host keyboard, file names):
// the code point of a byte, and the byte of a code point (0 when the code page has none).
unsigned W16AnsiToUnicode(BYTE c);
BYTE W16UnicodeToAnsi(unsigned codePoint);
// Whole texts for programs that meet UTF-8 themselves (files of other programs): Windows-1252 as
// UTF-8, and UTF-8 as Windows-1252 with '?' for a character the code page lacks (a byte that is
// no UTF-8 is taken as the Windows-1252 character it is). Each writes at most size bytes with the
// terminator, never half a character, and returns the length written.
int W16AnsiToUtf8(LPCSTR ansi, LPSTR out, int size);
int W16Utf8ToAnsi(LPCSTR utf8, LPSTR out, int size);

// ---- Modules and resources ---------------------------------------------------------------
// A program's resources are linked in as tables; LoadString and the USER loaders find them here.
typedef struct W16StringEntry W16StringEntry;
struct W16StringEntry {
  UINT id;
  const char* text;
};
struct W16ResourceTable;  // declared fully in resources (menus, dialogs, icons)
typedef struct W16ResourceTable W16ResourceTable;
typedef struct W16Program W16Program;
struct W16Program {
  const char* moduleName;  // "VELTAMO", "INSTALL"
  const W16StringEntry* strings;
  size_t stringCount;
  const W16ResourceTable* resources;
};
void W16SetProgram(const W16Program* program);  // called before WinMain
const W16Program* W16GetProgram();
HINSTANCE W16GetInstance();
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);
HINSTANCE GetModuleHandle(LPCSTR name);

// Built-in modules (printer drivers and the like), found by their file name.
typedef struct W16ModuleExport W16ModuleExport;
struct W16ModuleExport {
  const char* name;
  FARPROC proc;
};
typedef struct W16BuiltinModule W16BuiltinModule;
struct W16BuiltinModule {
  const char* fileName;  // "PDF.DRV"
  const W16ModuleExport* exports;
  size_t exportCount;
};
void W16RegisterBuiltinModule(const W16BuiltinModule* module);
HINSTANCE LoadLibrary(LPCSTR fileName);  // < 32 (as a value) on failure: 2 = file not found
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
void FreeLibrary(HINSTANCE module);

// The program's own entry, which every program defines. In C it may take HINSTANCE or HANDLE
// parameters (one symbol either way, so C declares nothing here); in C++ it takes HINSTANCE ones.
#ifdef __cplusplus
int PASCAL WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int show);
#endif

W16_END_C_API

// ---- Test hooks --------------------------------------------------------------------------
// Failure injection for the out-of-memory and I/O-error paths. n counts from 1; 0 turns it off.
#ifdef __cplusplus
namespace w16test {
void FailAllocation(int n);  // the n-th GlobalAlloc/GlobalReAlloc/LocalAlloc from now fails
void FailAllocationsFrom(int n);  // ... and every one after it
void LimitAllocation(DWORD bytes);  // every allocation of more than bytes fails; 0 turns it off
// the n-th file open or create fails (DOS code 5): _lopen, _lcreat, OpenFile (OF_EXIST too),
// DosCreateAside
void FailOpen(int n);
void FailWrite(int n);  // the n-th _lwrite fails (DOS code 29); a zero-length cut counts too
// the n-th writing of a handle's buffered bytes to its file fails as on a full disk (DOS code 29)
void FailFlush(int n);
void ShortWrite(int n);  // the n-th _lwrite writes half of what was asked
void StopAtWrite(int n);  // the n-th _lwrite stops the program (throws W16Stopped) before writing
void FailCommit(int n);  // the n-th DosCommitFile fails (DOS code 29)
// The host makes no file without a name, as some file systems do: DosCreateAside names its files.
void RefuseNamelessFiles(bool refuse);
struct W16Stopped {};
int LiveGlobalBlocks();
int LiveProcInstances();  // made by MakeProcInstance and not yet freed
int LockedSegments();  // LockSegment calls not yet undone
// Forget atoms, memory, hooks, open files (their pending writes are written first), procedure
// instances, loaded libraries and the drives (read again from W16_* on next use): a fresh
// program. The program set by W16SetProgram and the registered built-in modules stay.
void ResetKernel();
}  // namespace w16test
#endif
