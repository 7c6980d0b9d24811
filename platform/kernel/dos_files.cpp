// The DOS file services beside open and close: date and time stamps of an open file, commit,
// rename, replace, putting a file written aside in its place, and delete. A read-only file
// cannot be deleted or replaced, whoever the host user is, and a rename never replaces a file,
// as under DOS; replacing is a call of its own.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

// A read-only file is no more replaced than it is deleted.
bool ReadOnlyFile(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// Renames the file at hostFrom over the one at hostTo in one step; 0, or the DOS error code.
unsigned Replace(const std::string& hostFrom, const std::string& hostTo, const DosPath& target) {
  if (ReadOnlyFile(hostTo)) return DOSERR_ACCESS_DENIED;
  if (std::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
    // A name that is not found is the target's when the file to put there stands.
    int err = errno;
    struct stat st;
    bool fromFound = err == ENOENT && lstat(hostFrom.c_str(), &st) == 0;
    return DosErrorFromErrno(err, fromFound ? hostTo : hostFrom);
  }
  MarkProgram(target, hostTo);
  return 0;
}

// Gives an aside's nameless file its place: the name itself where it is free, else the name
// beside it, then renamed over the file there. 0, or the DOS error code.
unsigned LinkInPlace(const TakenAside& taken, const std::string& hostTo, bool placeTaken,
              const DosPath& target) {
  struct stat st;
  if (IsProgramName(target.Name()) && fstat(taken.fd, &st) == 0)
    fchmod(taken.fd, st.st_mode | ((st.st_mode & 0444) >> 2));
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", taken.fd);
  auto linkAs = [&](const std::string& host) {
    return linkat(AT_FDCWD, self, AT_FDCWD, host.c_str(), AT_SYMLINK_FOLLOW) == 0;
  };
  if (!placeTaken) {
    if (linkAs(hostTo)) return 0;
    if (errno != EEXIST) return DosErrorFromErrno(errno, hostTo);
  }
  if (ReadOnlyFile(hostTo)) return DOSERR_ACCESS_DENIED;
  const std::string& beside = taken.aside.host;
  bool linked = linkAs(beside);
  if (!linked && errno == EEXIST) {
    // A copy that a stop cut short: given up, as _lcreat would empty it, unless read-only.
    if (ReadOnlyFile(beside)) return DOSERR_ACCESS_DENIED;
    unlink(beside.c_str());
    linked = linkAs(beside);
  }
  if (!linked) return DosErrorFromErrno(errno, beside);
  if (std::rename(beside.c_str(), hostTo.c_str()) == 0) return 0;
  unsigned code = DosErrorFromErrno(errno, beside);
  unlink(beside.c_str());
  return code;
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
  unsigned code = Replace(HostPathOf(source), HostPathOf(target), target);
  return code ? DosFailure(code) : 0;
}

UINT DosPutInPlace(HFILE file, LPCSTR to) {
  TakenAside taken;
  if (unsigned code = TakeAside(file, &taken)) return DosFailure(code);
  DosPath target;
  unsigned error, code = 0;
  std::string hostTo;
  bool placeTaken = false;
  if (!ParseDosPathArgument(to, &target, &error))
    code = error;
  else if (target.drive != taken.aside.drive)
    code = DOSERR_NOT_SAME_DEVICE;
  else
    hostTo = HostPathOf(target, &placeTaken);
  // A nameless file is named while it is open; a named one is closed before it takes its place.
  if (!code && taken.aside.nameless) code = LinkInPlace(taken, hostTo, placeTaken, target);
  if (close(taken.fd) != 0 && !code) code = DosErrorFromErrno(errno);
  if (!code && !taken.aside.nameless) code = Replace(taken.aside.host, hostTo, target);
  if (code) DropAside(taken.aside);
  return code ? DosFailure(code) : 0;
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
