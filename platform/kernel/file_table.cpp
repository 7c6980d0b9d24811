// The program's open files: the handle table, opening with DOS's sharing rules, closing, and
// keeping every handle of one file coherent with the others'.
#include "file_table.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "ansi_text.h"
#include "dos_error.h"
#include "fault_injection.h"
#include "file_handle.h"

namespace w16::kernel {
namespace {

constexpr int kFirstHandle = 5;  // 0-4 are DOS's standard devices
constexpr int kMaxHandles = 255;

std::vector<std::unique_ptr<Handle>> table;  // index = handle - kFirstHandle

bool SyncPeers(const Handle* self, dev_t dev, ino_t ino, bool dropTheirBuffers) {
  bool ok = true;
  for (auto& other : table) {
    if (!other || other.get() == self || other->dev != dev || other->ino != ino) continue;
    ok = Flush(*other) && ok;
    if (dropTheirBuffers) other->bufferLength = 0;
  }
  return ok;
}

bool ShareConflict(const Handle& a, int access, int share) {
  auto exclusive = [](int s) { return s == OF_SHARE_EXCLUSIVE; };
  auto writes = [](int acc) { return acc == WRITE || acc == READ_WRITE; };
  auto reads = [](int acc) { return acc == READ || acc == READ_WRITE; };
  if (exclusive(a.share) || exclusive(share)) return true;
  if (a.share == OF_SHARE_DENY_WRITE && writes(access)) return true;
  if (share == OF_SHARE_DENY_WRITE && writes(a.access)) return true;
  if (a.share == OF_SHARE_DENY_READ && reads(access)) return true;
  if (share == OF_SHARE_DENY_READ && reads(a.access)) return true;
  return false;
}

}  // namespace

std::mutex& FileTableMutex() {
  static std::mutex mutex;
  return mutex;
}

Handle* FindHandle(HFILE file) {
  size_t index = static_cast<size_t>(file - kFirstHandle);
  if (file < kFirstHandle || index >= table.size() || !table[index]) {
    SetDosError(DOSERR_INVALID_HANDLE);
    return nullptr;
  }
  return table[index].get();
}

bool WriteAll(int fd, const char* data, size_t length, int64_t at, size_t* written) {
  *written = 0;
  while (*written < length) {
    ssize_t n = pwrite(fd, data + *written, length - *written, at + *written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    *written += static_cast<size_t>(n);
  }
  return true;
}

bool Flush(Handle& f) {
  if (f.dirtyFrom == f.dirtyTo) return true;
  size_t written;
  bool hooked = FlushShouldFail();  // as a full disk: nothing of the bytes is written
  if (hooked) errno = ENOSPC;
  bool ok = !hooked && WriteAll(f.fd, f.buffer.data() + f.dirtyFrom, f.dirtyTo - f.dirtyFrom,
                                f.bufferStart + static_cast<int64_t>(f.dirtyFrom), &written);
  f.dirtyFrom = f.dirtyTo = 0;
  if (!ok) {
    unsigned code = errno == ENOSPC || errno == 0 ? DOSERR_WRITE_FAULT : DosErrorFromErrno(errno);
    SetDosError(code);
    if (!f.lostWrite) f.lostWrite = code;
    f.bufferLength = 0;
  }
  return ok;
}

bool SyncPeers(const Handle& f, bool dropTheirBuffers) {
  return SyncPeers(&f, f.dev, f.ino, dropTheirBuffers);
}

namespace {

// DOS refuses a directory, and writing to a read-only file, whoever the host user is.
bool RefusedByAttributes(const struct stat& st, int access) {
  return S_ISDIR(st.st_mode) || (access != READ && !(st.st_mode & S_IWUSR));
}

// The identity and mode of an open file, without its times: a file whose change time was read
// is stamped to the nanosecond at its next write, which costs a journal entry for each file.
void Identify(int fd, struct stat* st) {
  struct statx x;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MODE | STATX_INO, &x) != 0) {
    fstat(fd, st);
    return;
  }
  st->st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
  st->st_ino = x.stx_ino;
  st->st_mode = x.stx_mode;
}

bool SharedAgainst(const struct stat& st, int access, int share) {
  for (auto& other : table) {
    if (other && other->dev == st.st_dev && other->ino == st.st_ino &&
        ShareConflict(*other, access, share))
      return true;
  }
  return false;
}

// Opens an existing file, checking the file it opened: the host's refusals are DOS's too.
// -1 with the DOS error set.
int OpenExisting(const std::string& host, int flags, int access, int share, struct stat* st) {
  int fd = open(host.c_str(), flags);
  if (fd < 0) return SetDosErrorFromErrno(errno, host), -1;
  Identify(fd, st);
  unsigned refusal = RefusedByAttributes(*st, access)     ? DOSERR_ACCESS_DENIED
                     : SharedAgainst(*st, access, share) ? DOSERR_SHARING_VIOLATION
                                                         : 0;
  if (!refusal) return fd;
  close(fd);
  return SetDosError(refusal), -1;
}

// Creates a file, or empties an existing one once DOS's checks let it; -1 with the DOS error
// set. A name that the lookup found free is taken at once, if it still is: no handle can hold a
// file that was not there.
int CreateOrEmpty(const std::string& host, bool taken, int flags, mode_t permissions, int share,
                  struct stat* st) {
  int fd = taken ? -1 : open(host.c_str(), flags | O_CREAT | O_EXCL, permissions);
  if (fd < 0 && (taken || errno == EEXIST)) {
    if (stat(host.c_str(), st) == 0) {
      if (RefusedByAttributes(*st, READ_WRITE)) return SetDosError(DOSERR_ACCESS_DENIED), -1;
      // Others' pending bytes belong to the file as it was before it is emptied.
      SyncPeers(nullptr, st->st_dev, st->st_ino, true);
      if (SharedAgainst(*st, READ_WRITE, share)) return SetDosError(DOSERR_SHARING_VIOLATION), -1;
    }
    fd = open(host.c_str(), flags | O_CREAT | O_TRUNC, permissions);
  }
  if (fd < 0) return SetDosErrorFromErrno(errno, host), -1;
  Identify(fd, st);
  return fd;
}

// The place of the first free handle in the table; kMaxHandles when there is none.
size_t FreeIndex() {
  size_t index = 0;
  while (index < table.size() && table[index]) ++index;
  return index;
}

HFILE AddHandle(size_t index, int fd, int access, int share, const struct stat& st) {
  auto f = std::make_unique<Handle>();
  f->fd = fd;
  f->access = access;
  f->share = share;
  f->dev = st.st_dev;
  f->ino = st.st_ino;
  if (index == table.size()) table.emplace_back();
  table[index] = std::move(f);
  return static_cast<HFILE>(index) + kFirstHandle;
}

// OpenDosFile of the file at host (which exists: taken), past the test's failure hook.
HFILE Open(const DosPath& path, const std::string& host, bool taken, int mode, bool create,
           int attributes) {
  int access = create ? READ_WRITE : (mode & 3);
  int share = mode & 0x70;
  if (access > READ_WRITE) {
    SetDosError(DOSERR_INVALID_FUNCTION);
    return HFILE_ERROR;
  }
  std::lock_guard lock(FileTableMutex());
  size_t index = FreeIndex();
  if (index >= kMaxHandles) {
    SetDosError(DOSERR_TOO_MANY_OPEN_FILES);
    return HFILE_ERROR;
  }
  int flags = O_CLOEXEC | (access == READ ? O_RDONLY : access == WRITE ? O_WRONLY : O_RDWR);
  mode_t permissions = IsProgramName(path.Name()) ? 0777 : 0666;
  struct stat st;
  int fd = create ? CreateOrEmpty(host, taken, flags, permissions, share, &st)
                  : OpenExisting(host, flags, access, share, &st);
  if (fd < 0) return HFILE_ERROR;
  if (create && (attributes & _A_RDONLY)) fchmod(fd, st.st_mode & ~0222);
  return AddHandle(index, fd, access, share, st);
}

// A file without a name in the host folder, open for writing; HFILE_ERROR when the host makes
// none there (the caller then makes a named one, whose failure tells the DOS error). It can be
// given a name through the descriptor's entry in /proc, which needs no privilege.
HFILE OpenNameless(const std::string& folder) {
  static const bool linkable = access("/proc/self/fd", X_OK) == 0;
  if (!linkable || NamelessRefused()) return HFILE_ERROR;
  std::lock_guard lock(FileTableMutex());
  size_t index = FreeIndex();
  if (index >= kMaxHandles) return HFILE_ERROR;
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) return HFILE_ERROR;
  struct stat st;
  Identify(fd, &st);
  return AddHandle(index, fd, READ_WRITE, 0, st);
}

}  // namespace

void DropAside(const Aside& aside) {
  if (!aside.nameless) unlink(aside.host.c_str());
}

HFILE OpenDosFile(const DosPath& path, int mode, bool create, int attributes) {
  if (OpenShouldFail()) {
    SetDosError(DOSERR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  bool taken;
  std::string host = HostPathOf(path, &taken);
  return Open(path, host, taken, mode, create, attributes);
}

unsigned TakeAside(HFILE file, TakenAside* taken) {
  std::lock_guard lock(FileTableMutex());
  Handle* f = FindHandle(file);
  if (!f) return DOSERR_INVALID_HANDLE;
  if (!f->aside) return DOSERR_INVALID_HANDLE;
  Flush(*f);
  unsigned lost = f->lostWrite;
  if (lost) {
    close(f->fd);
    DropAside(*f->aside);
  } else {
    *taken = TakenAside{f->fd, *f->aside};
  }
  table[static_cast<size_t>(file - kFirstHandle)].reset();
  return lost;
}

int FlushedDescriptor(HFILE file, unsigned* error) {
  std::lock_guard lock(FileTableMutex());
  Handle* f = FindHandle(file);
  *error = DOSERR_INVALID_HANDLE;
  if (!f) return -1;
  if (!Flush(*f)) {
    *error = f->lostWrite;
    return -1;
  }
  return f->fd;
}

void FlushAllFiles() {
  std::lock_guard lock(FileTableMutex());
  for (auto& f : table) {
    if (f) Flush(*f);
  }
}

void ResetFiles() {
  std::lock_guard lock(FileTableMutex());
  for (auto& f : table) {
    if (!f) continue;
    Flush(*f);
    close(f->fd);
  }
  table.clear();
}

}  // namespace w16::kernel

using namespace w16::kernel;

HFILE _lopen(LPCSTR path, int mode) {
  DosPath dos;
  unsigned error;
  if (!path || !ParseDosPath(path, &dos, &error)) {
    SetDosError(path ? error : DOSERR_FILE_NOT_FOUND);
    return HFILE_ERROR;
  }
  return OpenDosFile(dos, mode, false, 0);
}

HFILE _lcreat(LPCSTR path, int attributes) {
  DosPath dos;
  unsigned error;
  if (!ParseDosPathArgument(path, &dos, &error)) {
    SetDosError(error);
    return HFILE_ERROR;
  }
  return OpenDosFile(dos, READ_WRITE, true, attributes);
}

HFILE DosCreateAside(LPCSTR path) {
  DosPath dos;
  unsigned error;
  if (!ParseDosPathArgument(path, &dos, &error)) {
    SetDosError(error);
    return HFILE_ERROR;
  }
  if (OpenShouldFail()) {
    SetDosError(DOSERR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  bool taken;
  std::string host = HostPathOf(dos, &taken);
  size_t slash = host.rfind('/');
  HFILE file = OpenNameless(slash == 0 ? "/" : host.substr(0, slash));
  bool nameless = file != HFILE_ERROR;
  if (!nameless) file = Open(dos, host, taken, READ_WRITE, true, 0);
  if (file == HFILE_ERROR) return HFILE_ERROR;
  std::lock_guard lock(FileTableMutex());
  if (Handle* f = FindHandle(file)) f->aside = Aside{nameless, dos.drive, host};
  return file;
}

HFILE _lclose(HFILE file) {
  std::lock_guard lock(FileTableMutex());
  Handle* f = FindHandle(file);
  if (!f) return HFILE_ERROR;
  // Bytes lost by any earlier flush make the close fail too: the file is not what was written.
  bool ok = Flush(*f) && !f->lostWrite;
  if (!ok) SetDosError(f->lostWrite);
  if (close(f->fd) != 0 && ok) {
    SetDosErrorFromErrno(errno);
    ok = false;
  }
  if (f->aside) DropAside(*f->aside);
  table[static_cast<size_t>(file - kFirstHandle)].reset();
  return ok ? 0 : HFILE_ERROR;
}
