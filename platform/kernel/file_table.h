// The open files of the program: DOS handles over host file descriptors, each with one buffer so
// that small records cost no system call each, and reads, writes and seeks stay coherent.
#pragma once
#include <w16/types.h>

#include "dos_path.h"
#include "file_handle.h"

namespace w16::kernel {

// Opens (or, with create, creates or empties) a file; mode holds the access and sharing bits of
// _lopen and OpenFile. HFILE_ERROR with the DOS error set on failure.
HFILE OpenDosFile(const DosPath& path, int mode, bool create, int attributes);
// The host descriptor of a handle with its buffered writes on disk; -1 with the DOS error in
// *error for a bad handle or bytes that could not be written.
int FlushedDescriptor(HFILE file, unsigned* error);
void FlushAllFiles();
// An aside file taken out of the table to be put in place: its open descriptor, its bytes
// written.
struct TakenAside {
  int fd;
  Aside aside;
};
// 0, or the DOS error: 6 for a handle that is no aside file (it stays open); the error of bytes
// that were lost, and the file is then dropped. An aside's handle is gone in any case.
unsigned TakeAside(HFILE file, TakenAside* taken);
// Drops the file of an aside that is not put in place: a nameless one goes with its descriptor,
// a named one is removed.
void DropAside(const Aside& aside);
void ResetFiles();  // closes every handle

}  // namespace w16::kernel
