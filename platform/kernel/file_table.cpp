// The program's open files and the six kernel file calls over them. Each handle keeps one
// buffer of the file: small reads and writes go through it, large writes go straight to the
// file (so that a short write on a full disk is reported by the call that made it), and every
// handle of the same file sees the others' writes.
#include "file_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <w16/kernel.h>

#include "ansi_text.h"
#include "dos_error.h"
#include "fault_injection.h"

namespace w16::kernel {
namespace {

constexpr size_t kBufferSize = 65536;
constexpr size_t kDirectWrite = 4096;  // writes this large bypass the buffer
constexpr int kFirstHandle = 5;  // 0-4 are DOS's standard devices
constexpr int kMaxHandles = 255;

struct Handle {
  int fd = -1;
  int access = READ;
  int share = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  int64_t pos = 0;
  std::vector<char> buffer;
  int64_t bufferStart = 0;
  size_t bufferLength = 0;  // valid bytes from bufferStart
  size_t dirtyFrom = 0, dirtyTo = 0;  // bytes of the buffer not yet written; empty when equal
};

std::mutex mutex;
std::vector<std::unique_ptr<Handle>> table;  // index = handle - kFirstHandle

Handle* Find(HFILE file) {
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

// Writes the buffer's pending bytes. On failure they are lost and the buffer is dropped, so that
// what the handle shows afterwards is what the file holds.
bool Flush(Handle& f) {
  if (f.dirtyFrom == f.dirtyTo) return true;
  size_t written;
  bool ok = WriteAll(f.fd, f.buffer.data() + f.dirtyFrom, f.dirtyTo - f.dirtyFrom,
                     f.bufferStart + static_cast<int64_t>(f.dirtyFrom), &written);
  f.dirtyFrom = f.dirtyTo = 0;
  if (!ok) {
    SetDosError(errno == ENOSPC || errno == 0 ? DOSERR_WRITE_FAULT : DosErrorFromErrno(errno));
    f.bufferLength = 0;
  }
  return ok;
}

// Other handles of the same file: before a read from disk their pending bytes must be there;
// after a write their buffers may be stale.
bool SyncPeers(const Handle* self, dev_t dev, ino_t ino, bool dropTheirBuffers) {
  bool ok = true;
  for (auto& other : table) {
    if (!other || other.get() == self || other->dev != dev || other->ino != ino) continue;
    ok = Flush(*other) && ok;
    if (dropTheirBuffers) other->bufferLength = 0;
  }
  return ok;
}

bool SyncPeers(const Handle& f, bool dropTheirBuffers) {
  return SyncPeers(&f, f.dev, f.ino, dropTheirBuffers);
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

bool IsProgramName(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = AnsiUpperCopy(name.substr(dot));
  return ext == ".EXE" || ext == ".COM";
}

UINT Read(Handle& f, char* out, UINT bytes) {
  UINT done = 0;
  while (done < bytes) {
    int64_t end = f.bufferStart + static_cast<int64_t>(f.bufferLength);
    if (f.pos >= f.bufferStart && f.pos < end) {
      size_t n = std::min<int64_t>(bytes - done, end - f.pos);
      std::memcpy(out + done, f.buffer.data() + (f.pos - f.bufferStart), n);
      done += n;
      f.pos += n;
      continue;
    }
    if (!Flush(f) || !SyncPeers(f, false)) {
      return done ? done : static_cast<UINT>(HFILE_ERROR);
    }
    f.buffer.resize(kBufferSize);
    ssize_t n;
    do n = pread(f.fd, f.buffer.data(), kBufferSize, f.pos);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      f.bufferLength = 0;
      SetDosError(errno == EIO ? DOSERR_READ_FAULT : DosErrorFromErrno(errno));
      return static_cast<UINT>(HFILE_ERROR);
    }
    f.bufferStart = f.pos;
    f.bufferLength = static_cast<size_t>(n);
    if (n == 0) break;  // end of file
  }
  return done;
}

UINT Write(Handle& f, const char* data, UINT bytes) {
  if (bytes >= kDirectWrite) {
    if (!Flush(f) || !SyncPeers(f, true)) return static_cast<UINT>(HFILE_ERROR);
    f.bufferLength = 0;
    size_t written;
    bool ok = WriteAll(f.fd, data, bytes, f.pos, &written);
    f.pos += static_cast<int64_t>(written);
    if (!ok && written == 0) {
      // A full disk takes no more bytes: DOS reports that as a write of fewer bytes.
      if (errno == ENOSPC) return 0;
      SetDosErrorFromErrno(errno);
      return static_cast<UINT>(HFILE_ERROR);
    }
    return static_cast<UINT>(written);
  }
  if (!SyncPeers(f, true)) return static_cast<UINT>(HFILE_ERROR);
  f.buffer.resize(kBufferSize);
  UINT done = 0;
  while (done < bytes) {
    int64_t offset = f.pos - f.bufferStart;
    bool inside = offset >= 0 && static_cast<size_t>(offset) <= f.bufferLength &&
                  static_cast<size_t>(offset) < kBufferSize;
    if (!inside) {
      if (!Flush(f)) return done ? done : static_cast<UINT>(HFILE_ERROR);
      f.bufferStart = f.pos;
      f.bufferLength = 0;
      offset = 0;
    }
    size_t at = static_cast<size_t>(offset);
    size_t n = std::min<size_t>(bytes - done, kBufferSize - at);
    std::memcpy(f.buffer.data() + at, data + done, n);
    if (f.dirtyFrom == f.dirtyTo) {
      f.dirtyFrom = at;
      f.dirtyTo = at + n;
    } else {
      f.dirtyFrom = std::min(f.dirtyFrom, at);
      f.dirtyTo = std::max(f.dirtyTo, at + n);
    }
    f.bufferLength = std::max(f.bufferLength, at + n);
    f.pos += static_cast<int64_t>(n);
    done += static_cast<UINT>(n);
  }
  return done;
}

// A zero-length write: the file ends at the current position.
UINT Truncate(Handle& f) {
  if (!Flush(f) || !SyncPeers(f, true)) return static_cast<UINT>(HFILE_ERROR);
  if (ftruncate(f.fd, f.pos) != 0) {
    SetDosErrorFromErrno(errno);
    return static_cast<UINT>(HFILE_ERROR);
  }
  if (f.bufferStart + static_cast<int64_t>(f.bufferLength) > f.pos) {
    f.bufferLength = f.pos > f.bufferStart ? static_cast<size_t>(f.pos - f.bufferStart) : 0;
  }
  return 0;
}

}  // namespace

HFILE OpenDosFile(const DosPath& path, int mode, bool create, int attributes) {
  if (OpenShouldFail()) {
    SetDosError(DOSERR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  int access = create ? READ_WRITE : (mode & 3);
  int share = mode & 0x70;
  if (access > READ_WRITE) {
    SetDosError(DOSERR_INVALID_FUNCTION);
    return HFILE_ERROR;
  }
  std::string host = HostPathOf(path);
  struct stat st;
  bool exists = stat(host.c_str(), &st) == 0;
  // The read-only attribute holds for every user, the host's super-user too.
  if (exists && (S_ISDIR(st.st_mode) || (access != READ && !(st.st_mode & S_IWUSR)))) {
    SetDosError(DOSERR_ACCESS_DENIED);
    return HFILE_ERROR;
  }
  std::lock_guard lock(mutex);
  if (exists) {
    // Others' pending bytes belong to the file as it was before it is emptied.
    if (create) SyncPeers(nullptr, st.st_dev, st.st_ino, true);
    for (auto& other : table) {
      if (other && other->dev == st.st_dev && other->ino == st.st_ino &&
          ShareConflict(*other, access, share)) {
        SetDosError(DOSERR_SHARING_VIOLATION);
        return HFILE_ERROR;
      }
    }
  }
  size_t index = 0;
  while (index < table.size() && table[index]) ++index;
  if (index >= kMaxHandles) {
    SetDosError(DOSERR_TOO_MANY_OPEN_FILES);
    return HFILE_ERROR;
  }
  int flags = O_CLOEXEC | (access == READ ? O_RDONLY : access == WRITE ? O_WRONLY : O_RDWR);
  if (create) flags |= O_CREAT | O_TRUNC;
  mode_t permissions = IsProgramName(path.Name()) ? 0777 : 0666;
  int fd = open(host.c_str(), flags, permissions);
  if (fd < 0) {
    SetDosErrorFromErrno(errno, host);
    return HFILE_ERROR;
  }
  fstat(fd, &st);
  if (create && (attributes & _A_RDONLY)) fchmod(fd, st.st_mode & ~0222);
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

int FlushedDescriptor(HFILE file) {
  std::lock_guard lock(mutex);
  Handle* f = Find(file);
  if (!f) return -1;
  Flush(*f);
  return f->fd;
}

void FlushAllFiles() {
  std::lock_guard lock(mutex);
  for (auto& f : table) {
    if (f) Flush(*f);
  }
}

void ResetFiles() {
  std::lock_guard lock(mutex);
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
  if (!path || !ParseDosPath(path, &dos, &error)) {
    SetDosError(path ? error : DOSERR_PATH_NOT_FOUND);
    return HFILE_ERROR;
  }
  return OpenDosFile(dos, READ_WRITE, true, attributes);
}

UINT _lread(HFILE file, void* buffer, UINT bytes) {
  std::lock_guard lock(mutex);
  Handle* f = Find(file);
  if (!f) return static_cast<UINT>(HFILE_ERROR);
  if (!buffer && bytes) {
    SetDosError(DOSERR_INVALID_FUNCTION);
    return static_cast<UINT>(HFILE_ERROR);
  }
  if (f->access == WRITE) {
    SetDosError(DOSERR_ACCESS_DENIED);
    return static_cast<UINT>(HFILE_ERROR);
  }
  return Read(*f, static_cast<char*>(buffer), bytes);
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes) {
  std::unique_lock lock(mutex);
  Handle* f = Find(file);
  if (!f) return static_cast<UINT>(HFILE_ERROR);
  if (!buffer && bytes) {
    SetDosError(DOSERR_INVALID_FUNCTION);
    return static_cast<UINT>(HFILE_ERROR);
  }
  if (f->access == READ) {
    SetDosError(DOSERR_ACCESS_DENIED);
    return static_cast<UINT>(HFILE_ERROR);
  }
  switch (NextWriteFault()) {
    case WriteFault::None:
      break;
    case WriteFault::Fail:
      SetDosError(DOSERR_WRITE_FAULT);
      return static_cast<UINT>(HFILE_ERROR);
    case WriteFault::Short:
      bytes /= 2;
      if (bytes == 0) return 0;  // half of one byte is none, not a cut
      break;
    case WriteFault::Stop:
      // What was written before the stop reached the disk, as it had under DOS.
      lock.unlock();
      FlushAllFiles();
      throw w16test::W16Stopped{};
  }
  if (bytes == 0) return Truncate(*f);
  return Write(*f, static_cast<const char*>(buffer), bytes);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  std::lock_guard lock(mutex);
  Handle* f = Find(file);
  if (!f) return -1;
  int64_t base;
  if (origin == 0) {
    base = 0;
  } else if (origin == 1) {
    base = f->pos;
  } else if (origin == 2) {
    struct stat st;
    if (!Flush(*f) || fstat(f->fd, &st) != 0) return -1;
    base = st.st_size;
  } else {
    SetDosError(DOSERR_INVALID_FUNCTION);
    return -1;
  }
  int64_t target = base + offset;
  if (target < 0 || target > 0x7FFFFFFF) {
    SetDosError(DOSERR_INVALID_FUNCTION);
    return -1;
  }
  f->pos = target;
  return static_cast<LONG>(target);
}

HFILE _lclose(HFILE file) {
  std::lock_guard lock(mutex);
  Handle* f = Find(file);
  if (!f) return HFILE_ERROR;
  bool ok = Flush(*f);
  if (close(f->fd) != 0 && ok) {
    SetDosErrorFromErrno(errno);
    ok = false;
  }
  table[static_cast<size_t>(file - kFirstHandle)].reset();
  return ok ? 0 : HFILE_ERROR;
}
