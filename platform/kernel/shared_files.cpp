// Files that several programs change: their locks and watches. A lock is an advisory lock
// (flock) on the file a path names once its links are followed, which the host drops when the
// program ends however it ends, so a dead holder never keeps it. A file put in place over a locked
// one takes the lock with it: it is locked before it gets the name, so that a waiter never finds
// the new file unlocked. A watch is inotify on the file's folder, which sees the file written and
// another file renamed over it, read without waiting by the program's own timer.
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <w16/kernel.h>

#include "dos_error.h"
#include "dos_path.h"
#include "fault_injection.h"
#include "file_table.h"
#include "search_path.h"

using namespace w16::kernel;

namespace {

struct Lock {
  int fd;
  std::string dos;  // the locked file's DOS path, its links followed
  std::string host;
};
std::vector<std::optional<Lock>> locks;  // index = lock - 1

// The file a name stands for: a bare name as OpenFile finds it, else (or when it is found
// nowhere) the path in the current directory; its links followed.
bool Resolve(LPCSTR name, Lock* lock, unsigned* error) {
  DosPath path;
  *error = DOSERR_PATH_NOT_FOUND;
  if (!name) return false;
  if (!(IsBareName(name) && FindOnSearchPath(name, &path)) && !ParseDosPath(name, &path, error)) return false;
  // The host name as the file has it, or as a new one is made: a DOS path shows names in upper
  // case, which the host would take as written for a file not yet there.
  DosPath final;
  if (!FollowLinks(HostPathOf(path), &lock->host) || !DosPathOfHost(lock->host, &final)) return false;
  lock->dos = final.ToString();
  return true;
}

uint64_t NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

// Whether fd still is the file at host: a writer may have put a new version in its place, or
// removed it, while this one waited.
bool StillThere(int fd, const std::string& host) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && stat(host.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

UINT W16LockFile(LPCSTR name, BOOL create, DWORD waitMs, int* lock) {
  *lock = 0;
  Lock entry;
  unsigned error;
  if (!Resolve(name, &entry, &error)) return DosFailure(error);
  uint64_t start = NowMs();
  useconds_t pause = 1000;
  for (;;) {
    int fd = open(entry.host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
      // Made as a file is, failure hook included; a name taken meanwhile is simply opened.
      fd = OpenShouldFail() ? (errno = EACCES, -1) : open(entry.host.c_str(), O_RDONLY | O_CLOEXEC | O_CREAT, 0600);
      if (fd < 0) return DosFailure(DOSERR_CANNOT_MAKE);
    }
    if (fd < 0) return DosFailure(DosErrorFromErrno(errno, entry.host));
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return DosFailure(DOSERR_ACCESS_DENIED);
    }
    int got;
    while ((got = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EWOULDBLOCK) {
      if (waitMs != W16_WAIT_FOREVER && NowMs() - start >= waitMs) {
        close(fd);
        return DosFailure(DOSERR_LOCK_VIOLATION);
      }
      usleep(pause);
      if (pause < 20000) pause *= 2;
    }
    if (got != 0) {
      unsigned code = DosErrorFromErrno(errno, entry.host);
      close(fd);
      return DosFailure(code);
    }
    if (StillThere(fd, entry.host)) {
      entry.fd = fd;
      break;
    }
    close(fd);  // the lock of a file no longer there: take the one now in its place
  }
  size_t index = 0;
  while (index < locks.size() && locks[index]) ++index;
  if (index == locks.size()) locks.emplace_back();
  locks[index] = entry;
  *lock = static_cast<int>(index) + 1;
  return 0;
}

void W16UnlockFile(int lock) {
  size_t index = static_cast<size_t>(lock - 1);
  if (lock < 1 || index >= locks.size() || !locks[index]) return;
  close(locks[index]->fd);
  locks[index].reset();
}

UINT W16ReplaceLockedFile(int lock, HFILE aside) {
  size_t index = static_cast<size_t>(lock - 1);
  if (lock < 1 || index >= locks.size() || !locks[index]) {
    _lclose(aside);
    return DosFailure(DOSERR_INVALID_HANDLE);
  }
  Lock& held = *locks[index];
  unsigned error;
  int fd = FlushedDescriptor(aside, &error);
  struct stat st;
  if (fd < 0 || fstat(held.fd, &st) != 0) {
    _lclose(aside);
    return DosFailure(fd < 0 ? error : DOSERR_ACCESS_DENIED);
  }
  // The new version is the same file to its users: their mode and owner stay.
  fchmod(fd, st.st_mode & 07777);
  struct stat mine;
  if (fstat(fd, &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid))
    fchown(fd, st.st_uid, st.st_gid);
  int keep = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (keep < 0 || flock(keep, LOCK_EX | LOCK_NB) != 0) {
    if (keep >= 0) close(keep);
    _lclose(aside);
    return DosFailure(DOSERR_LOCK_VIOLATION);
  }
  if (UINT code = DosPutInPlace(aside, held.dos.c_str())) {
    close(keep);
    return DosFailure(code);
  }
  close(held.fd);
  held.fd = keep;
  return 0;
}

namespace {

struct Watch {
  int fd;
  std::string name;  // the file's name in the watched folder
};
std::vector<std::optional<Watch>> watches;  // index = watch - 1

}  // namespace

int W16WatchFile(LPCSTR name) {
  Lock file;
  unsigned error;
  if (!Resolve(name, &file, &error)) return 0;
  size_t slash = file.host.rfind('/');
  std::string folder = slash == 0 ? "/" : file.host.substr(0, slash);
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return 0;
  if (inotify_add_watch(fd, folder.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
    close(fd);
    return 0;
  }
  size_t index = 0;
  while (index < watches.size() && watches[index]) ++index;
  if (index == watches.size()) watches.emplace_back();
  watches[index] = Watch{fd, file.host.substr(slash + 1)};
  return static_cast<int>(index) + 1;
}

BOOL W16FileChanged(int watch) {
  size_t index = static_cast<size_t>(watch - 1);
  if (watch < 1 || index >= watches.size() || !watches[index]) return FALSE;
  const Watch& w = *watches[index];
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  for (;;) {
    ssize_t n = read(w.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // An overflowed queue lost events that may have been the file's.
      if ((event->mask & IN_Q_OVERFLOW) || (event->len && w.name == event->name)) changed = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return changed;
}

void W16EndWatch(int watch) {
  size_t index = static_cast<size_t>(watch - 1);
  if (watch < 1 || index >= watches.size() || !watches[index]) return;
  close(watches[index]->fd);
  watches[index].reset();
}
