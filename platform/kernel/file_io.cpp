// The kernel's read, write and seek calls over the handle table. Small reads and writes go
// through the handle's buffer; large writes go straight to the file, so that a short write on a
// full disk is reported by the call that made it.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "dos_error.h"
#include "fault_injection.h"
#include "file_handle.h"
#include "file_table.h"

namespace w16::kernel {
namespace {

// A large read past the buffer goes straight into the caller's memory, sparing a copy; the
// buffer keeps what it held, which is still the file's content. A file gives fewer bytes than
// asked only at its end.
UINT ReadDirect(Handle& f, char* out, UINT bytes, UINT done) {
  ssize_t n;
  do n = pread(f.fd, out + done, bytes - done, f.pos);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    SetDosError(errno == EIO ? DOSERR_READ_FAULT : DosErrorFromErrno(errno));
    return static_cast<UINT>(HFILE_ERROR);
  }
  f.pos += n;
  return done + static_cast<UINT>(n);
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
    if (bytes - done >= kDirectRead) return ReadDirect(f, out, bytes, done);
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
}  // namespace w16::kernel

using namespace w16::kernel;

UINT _lread(HFILE file, void* buffer, UINT bytes) {
  std::lock_guard lock(FileTableMutex());
  Handle* f = FindHandle(file);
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
  std::unique_lock lock(FileTableMutex());
  Handle* f = FindHandle(file);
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
  std::lock_guard lock(FileTableMutex());
  Handle* f = FindHandle(file);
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