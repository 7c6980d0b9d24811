// The open-file table shared by the kernel's file calls: a DOS handle's host descriptor, its
// access and sharing, its position and its one buffer of the file.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include <w16/kernel.h>

namespace w16::kernel {

constexpr size_t kBufferSize = 65536;
constexpr size_t kDirectWrite = 4096;  // writes this large bypass the buffer
constexpr size_t kDirectRead = 4096;   // and reads this large, from where the buffer holds nothing

// The file of a handle made by DosCreateAside, until it is put in place.
struct Aside {
  bool nameless;  // else it stands under host
  int drive;
  std::string host;  // the name beside its place, which a nameless file takes when the place is taken
};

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
  // The DOS error of buffered bytes that never reached the file (0: none). It stays until the
  // handle is closed, so that _lclose reports the loss whichever call's flush met it.
  unsigned lostWrite = 0;
  std::optional<Aside> aside;
};

// Held by every call that touches the table or a handle.
std::mutex& FileTableMutex();
Handle* FindHandle(HFILE file);  // nullptr, with DOS error 6, for a bad handle
bool WriteAll(int fd, const char* data, size_t length, int64_t at, size_t* written);
// Writes the buffer's pending bytes. On failure they are lost and the buffer is dropped, so that
// what the handle shows afterwards is what the file holds; the loss is kept in lostWrite.
bool Flush(Handle& f);
// Other handles of the same file: before a read from disk their pending bytes must be there;
// after a write their buffers may be stale.
bool SyncPeers(const Handle& f, bool dropTheirBuffers);

}  // namespace w16::kernel
