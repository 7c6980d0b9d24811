// The wire between programs: little-endian fields, length-prefixed frames over a Unix stream
// socket, and the connection to a peer's socket.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "session_internal.h"

namespace w16::session {

// The low byte goes first whatever the host's own order, and the wider writers build on this one:
// U32(0x01020304) appends 04 03 02 01.
void Writer::U16(uint16_t v) {
  U8(static_cast<uint8_t>(v));
  U8(static_cast<uint8_t>(v >> 8));
}
void Writer::U32(uint32_t v) {
  U16(static_cast<uint16_t>(v));
  U16(static_cast<uint16_t>(v >> 16));
}
void Writer::U64(uint64_t v) {
  U32(static_cast<uint32_t>(v));
  U32(static_cast<uint32_t>(v >> 32));
}
void Writer::Bytes(const std::string& s) {
  U32(static_cast<uint32_t>(s.size()));
  bytes_ += s;
}

// The Reader's bounds check: every field read comes through here. pos_ stays within the bytes, so
// the subtraction cannot wrap, while pos_ + n might. With 10 bytes and pos_ at 8, asking for 3
// fails and leaves pos_ at 8.
bool Reader::Take(size_t n, const char** p) {
  if (bytes_.size() - pos_ < n) return false;
  *p = bytes_.data() + pos_;
  pos_ += n;
  return true;
}
bool Reader::U8(uint8_t* v) {
  const char* p;
  if (!Take(1, &p)) return false;
  *v = static_cast<uint8_t>(*p);
  return true;
}
// A failed read may have consumed its first half already (one byte left: a is taken, b fails), so
// a Reader is of no further use after a false.
bool Reader::U16(uint16_t* v) {
  uint8_t a, b;
  if (!U8(&a) || !U8(&b)) return false;
  *v = static_cast<uint16_t>(a | (b << 8));
  return true;
}
bool Reader::U32(uint32_t* v) {
  uint16_t a, b;
  if (!U16(&a) || !U16(&b)) return false;
  *v = a | (static_cast<uint32_t>(b) << 16);
  return true;
}
bool Reader::U64(uint64_t* v) {
  uint32_t a, b;
  if (!U32(&a) || !U32(&b)) return false;
  *v = a | (static_cast<uint64_t>(b) << 32);
  return true;
}
// The length is checked against what is left before s is touched: too large a length fails without
// an allocation, and zero gives an empty string.
bool Reader::Bytes(std::string* s) {
  uint32_t n;
  const char* p;
  if (!U32(&n) || !Take(n, &p)) return false;
  s->assign(p, n);
  return true;
}

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the peer into an error here; without it SIGPIPE would by default end the process.
    ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool ReadAll(int fd, char* p, size_t n) {
  while (n > 0) {
    ssize_t k = read(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    // Zero is the end of the stream: a frame cut short fails instead of passing for a whole one.
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

bool WriteFrame(int fd, const std::string& frame) {
  Writer header;
  header.U32(static_cast<uint32_t>(frame.size()));
  return WriteAll(fd, header.Data().data(), 4) && WriteAll(fd, frame.data(), frame.size());
}

bool ReadFrame(int fd, std::string* frame) {
  std::string header(4, '\0');
  if (!ReadAll(fd, header.data(), 4)) return false;
  Reader r(header);
  uint32_t n = 0;
  r.U32(&n);
  // Checked before the buffer is made, since four header bytes could otherwise ask for almost 4
  // GB.
  if (n > kMaxFrame) return false;
  frame->assign(n, '\0');
  return ReadAll(fd, frame->data(), n);
}

// Asks by connecting and closing again, with nothing sent. The socket does not block, so a peer
// with a full backlog yields EAGAIN at once instead of holding us up.
bool PeerServes(pid_t pid) {
  std::string path = PeerFile(pid, ".sock");
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return true;  // we cannot ask: it is not taken for gone
  // A full backlog is a program too busy to accept, not one that has gone.
  bool serves = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN;
  close(fd);
  return serves;
}

// The caller owns the returned descriptor and must close it. Unlike the one in PeerServes it
// blocks, as WriteAll and ReadAll take EAGAIN for a failure.
int ConnectToPeer(pid_t pid) {
  std::string path = PeerFile(pid, ".sock");
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return -1;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  // Only a program of our own user may answer.
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace w16::session
