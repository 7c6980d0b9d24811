// Messages and window operations for another program's window: the request goes over the
// owner's socket; a sent message and a call wait for the answer and serve, meanwhile, what
// other programs send us (the owner may send back before it answers, as in Windows). A message
// that points into our memory travels as what it points to, or not at all.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "session_internal.h"

namespace w16::session {
namespace {

// answer: what comes back after the result (a buffer filled there), when asked for.
bool Exchange(pid_t to, const std::string& frame, bool wait, LRESULT* result, std::string* answer = nullptr) {
  int fd = ConnectToPeer(to);
  if (fd < 0) return false;
  if (!WriteFrame(fd, frame)) {
    close(fd);
    return false;
  }
  if (!wait) {
    close(fd);
    return true;
  }
  for (;;) {
    pollfd p[2] = {{fd, POLLIN, 0}, {InboxSignal(), POLLIN, 0}};
    int n = poll(p, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (p[1].revents & POLLIN) ServeIncoming();
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      std::string reply;
      bool ok = ReadFrame(fd, &reply);
      close(fd);
      Reader r(reply);
      uint64_t value = 0;
      if (!ok || !r.U64(&value)) return false;  // the owner ended before it answered
      if (answer && !r.Bytes(answer)) return false;
      if (result) *result = static_cast<LRESULT>(value);
      return true;
    }
  }
  close(fd);
  return false;
}

std::string MessageFrame(RequestKind kind, HWND hwnd, UINT msg, WPARAM wParam, const Packed& packed) {
  Writer w;
  w.U8(static_cast<uint8_t>(kind));
  w.U64(HandleValue(hwnd));
  w.U32(msg);
  w.U64(wParam);
  return w.Data() + packed.bytes;
}

// A buffer filled by the other program, into the sender's buffer of size bytes, cut to fit.
void CopyAnswer(const std::string& answer, WPARAM size, LPARAM buffer) {
  if (!buffer || size == 0) return;
  size_t n = std::min<size_t>(answer.size(), size - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), answer.data(), n);
  reinterpret_cast<char*>(buffer)[n] = 0;
}

bool Deliver(const Record& peer, RequestKind kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
             LRESULT* result) {
  PointerShape shape = PointerShapeOf(msg);
  // A posted message outlives what its pointer points to.
  if (kind == RequestKind::Post && shape != PointerShape::None) return false;
  Packed packed = PackLParam(msg, wParam, lParam, peer.pid, ServingInitiate());
  if (packed.refused) return false;
  RefreshOwnRecord();  // the receiver may look at our windows before it answers
  std::string answer;
  bool filled = shape == PointerShape::TextOut;
  if (!Exchange(peer.pid, MessageFrame(kind, hwnd, msg, wParam, packed), kind == RequestKind::Send, result,
                filled ? &answer : nullptr))
    return false;
  if (filled) CopyAnswer(answer, wParam, lParam);
  CommitPacked(packed);
  return true;
}

}  // namespace

bool OwnerOf(HWND hwnd, Record* owner) {
  int range = RangeOf(hwnd);
  if (range < 0 || !Join() || range == OwnRange()) return false;
  for (Record& peer : ReadPeers()) {
    if (peer.range != range) continue;
    *owner = std::move(peer);
    return true;
  }
  return false;
}

bool SendToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  Record owner;
  if (!OwnerOf(hwnd, &owner)) return false;
  LRESULT r = 0;
  bool ok = Deliver(owner, RequestKind::Send, hwnd, msg, wParam, lParam, &r);
  if (result) *result = r;
  return ok;
}

bool PostToForeign(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Record owner;
  if (!OwnerOf(hwnd, &owner) || !LookUpForeign(hwnd, nullptr)) return false;
  return Deliver(owner, RequestKind::Post, hwnd, msg, wParam, lParam, nullptr);
}

void BroadcastToForeign(UINT msg, WPARAM wParam, LPARAM lParam, bool post) {
  if (!Join()) return;
  for (const Record& peer : ReadPeers()) {
    if (peer.windows.empty()) continue;
    Deliver(peer, post ? RequestKind::Post : RequestKind::Send, HWND_BROADCAST, msg, wParam, lParam, nullptr);
  }
}

bool CallForeign(HWND hwnd, WindowOp op, int argument, BOOL* result) {
  Record owner;
  if (!OwnerOf(hwnd, &owner)) return false;
  Writer w;
  w.U8(static_cast<uint8_t>(RequestKind::Call));
  w.U64(HandleValue(hwnd));
  w.U32(static_cast<uint32_t>(op));
  w.U32(static_cast<uint32_t>(argument));
  RefreshOwnRecord();
  LRESULT r = 0;
  if (!Exchange(owner.pid, w.Data(), true, &r)) return false;
  if (result) *result = static_cast<BOOL>(r);
  return true;
}

}  // namespace w16::session
