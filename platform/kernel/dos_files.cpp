// The DOS file services beside open and close: date and time stamps of an open file, commit,
// rename, replace and delete. A read-only file cannot be deleted or replaced, whoever the host
// user is, and a rename never replaces a file, as under DOS; replacing is a call of its own.
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <w16/kernel.h>

#include "dos_error.h"
#include "dos_path.h"
#include "dos_time.h"
#include "fault_injection.h"
#include "file_handle.h"
#include "file_table.h"

using namespace w16::kernel;

namespace {

// A file renamed to a program's name runs as one, as a file created under it does: whoever may
// read it may run it.
void MarkProgram(const DosPath& target, const std::string& host) {
  struct stat st;
  if (IsProgramName(target.Name()) && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    chmod(host.c_str(), st.st_mode | ((st.st_mode & 0444) >> 2));
}

}  // namespace

UINT DosGetFileTime(HFILE file, WORD* date, WORD* time) {
  unsigned error;
  int fd = FlushedDescriptor(file, &error);
  struct stat st;
  if (fd < 0) return DosFailure(error);
  if (fstat(fd, &st) != 0) return DosFailure(DosErrorFromErrno(errno));
  WORD d, t;
  ToDosDateTime(st.st_mtime, &d, &t);
  if (date) *date = d;
  if (time) *time = t;
  return 0;
}

UINT DosSetFileTime(HFILE file, WORD date, WORD time) {
  unsigned error;
  int fd = FlushedDescriptor(file, &error);
  if (fd < 0) return DosFailure(error);
  time_t t;
  if (!FromDosDateTime(date, time, &t)) return DosFailure(DOSERR_INVALID_FUNCTION);
  timespec times[2] = {{0, UTIME_OMIT}, {t, 0}};
  if (futimens(fd, times) != 0) return DosFailure(DosErrorFromErrno(errno));
  return 0;
}

UINT DosCommitFile(HFILE file) {
  std::lock_guard lock(FileTableMutex());
  Handle* f = FindHandle(file);
  if (!f) return DOSERR_INVALID_HANDLE;
  if (!Flush(*f)) return DosGetExtendedError();
  if (CommitShouldFail()) return DosFailure(DOSERR_WRITE_FAULT);
  if (fsync(f->fd) != 0) return DosFailure(errno == EIO ? DOSERR_WRITE_FAULT : DosErrorFromErrno(errno));
  return 0;
}

UINT DosRename(LPCSTR from, LPCSTR to) {
  DosPath source, target;
  unsigned error;
  if (!ParseDosPathArgument(from, &source, &error) || !ParseDosPathArgument(to, &target, &error)) return DosFailure(error);
  if (source.drive != target.drive) return DosFailure(DOSERR_NOT_SAME_DEVICE);
  std::string hostFrom = HostPathOf(source);
  std::string hostTo = HostPathOf(target);
  struct stat st;
  if (lstat(hostFrom.c_str(), &st) != 0) return DosFailure(DosErrorFromErrno(errno, hostFrom));
  // DOS never replaces a file by renaming onto it; the host would.
  if (lstat(hostTo.c_str(), &st) == 0) {
    bool sameEntry = hostFrom == hostTo;
    if (!sameEntry) return DosFailure(DOSERR_ACCESS_DENIED);
  }
  if (std::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
    return DosFailure(DosErrorFromErrno(errno, hostTo));
  }
  MarkProgram(target, hostTo);
  return 0;
}

// Programs write a new version beside a file and put it in the file's place with this, so that
// a reader finds the old file or the new one and never neither.
UINT DosReplaceFile(LPCSTR from, LPCSTR to) {
  DosPath source, target;
  unsigned error;
  if (!ParseDosPathArgument(from, &source, &error) || !ParseDosPathArgument(to, &target, &error)) return DosFailure(error);
  if (source.drive != target.drive) return DosFailure(DOSERR_NOT_SAME_DEVICE);
  std::string hostFrom = HostPathOf(source);
  std::string hostTo = HostPathOf(target);
  // A read-only file is no more replaced than it is deleted.
  struct stat st;
  if (lstat(hostTo.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
    return DosFailure(DOSERR_ACCESS_DENIED);
  if (std::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
    return DosFailure(DosErrorFromErrno(errno, hostFrom));
  }
  MarkProgram(target, hostTo);
  return 0;
}

UINT DosDelete(LPCSTR path) {
  DosPath dos;
  unsigned error;
  if (!ParseDosPathArgument(path, &dos, &error)) return DosFailure(error);
  std::string host = HostPathOf(dos);
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return DosFailure(DosErrorFromErrno(errno, host));
  if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) return DosFailure(DOSERR_ACCESS_DENIED);
  if (unlink(host.c_str()) != 0) return DosFailure(DosErrorFromErrno(errno, host));
  return 0;
}
