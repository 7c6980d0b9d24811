// Requests from other programs, served on the program's own thread whenever it looks at its
// queue (or waits for an answer of its own): posted messages join the queue, sent messages
// are handed to the window procedure and answered, window operations are carried out here.
#include <unistd.h>

#include <w16/dde.h>

#include "session_internal.h"
#include "user/user_internal.h"

namespace w16::session {
namespace {

int foreignSends = 0;  // depth of window procedures running for another program's message
int initiates = 0;  // of those, initiates

// The result, and for a buffer filled here its text.
void Answer(int fd, LRESULT result, const Unpacked* filled = nullptr) {
  Writer w;
  w.U64(static_cast<uint64_t>(result));
  if (filled) w.Bytes(std::string(filled->text.c_str()));
  WriteFrame(fd, w.Data());
  close(fd);
}

BOOL RunOp(HWND hwnd, WindowOp op, int argument, bool* raised) {
  if (user::Find(hwnd) == nullptr) return FALSE;
  switch (op) {
    case WindowOp::Show:
      *raised = argument != SW_HIDE && argument != SW_MINIMIZE && argument != SW_SHOWMINNOACTIVE &&
                argument != SW_SHOWNA && argument != SW_SHOWNOACTIVATE;
      return ShowWindow(hwnd, argument);
    case WindowOp::BringToTop:
      *raised = true;
      return BringWindowToTop(hwnd);
    case WindowOp::Enable: return EnableWindow(hwnd, argument);
    case WindowOp::Move:
      return SetWindowPos(hwnd, nullptr, static_cast<SHORT>(LOWORD(argument)), static_cast<SHORT>(HIWORD(argument)), 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    case WindowOp::Size:
      return SetWindowPos(hwnd, nullptr, 0, 0, static_cast<SHORT>(LOWORD(argument)), static_cast<SHORT>(HIWORD(argument)),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return FALSE;
}

LRESULT SendHere(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ++foreignSends;
  if (msg == WM_DDE_INITIATE) ++initiates;
  LRESULT result = 0;
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops = user::TopLevels();  // only ours: the sender reaches the others
    for (HWND h : tops)
      if (user::Find(h)) SendMessage(h, msg, wParam, lParam);
  } else if (user::Find(hwnd)) {
    result = SendMessage(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_DDE_INITIATE) --initiates;
  --foreignSends;
  return result;
}

void PostHere(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops = user::TopLevels();
    for (HWND h : tops) PostMessage(h, msg, wParam, lParam);
  } else if (user::Find(hwnd)) {
    PostMessage(hwnd, msg, wParam, lParam);
  }
}

void Serve(Incoming& in) {
  Request request;
  bool ok = DecodeRequest(in.frame, in.from, &request);
  if (ok && request.kind == RequestKind::Call) {
    bool raised = false;
    BOOL result = RunOp(request.hwnd, request.op, request.argument, &raised);
    RefreshOwnRecord(raised);
    Answer(in.fd, result);
    return;
  }
  Unpacked& unpacked = request.unpacked;
  WPARAM wParam = request.wParam;
  // A buffer to fill is as large as it came; what points into the frame is never posted.
  if (unpacked.answerWithBuffer) wParam = unpacked.text.size();
  LRESULT result = 0;
  bool refused = ok && RefusedForControl(request.hwnd, request.msg, &result);
  if (request.kind == RequestKind::Post) {
    if (ok && !refused && !unpacked.pointsIntoText && !unpacked.answerWithBuffer)
      PostHere(request.hwnd, request.msg, wParam, unpacked.lParam);
    else if (ok)
      DiscardUnpacked(unpacked);  // not delivered: what it brought goes back
    return;
  }
  if (ok && !refused) result = SendHere(request.hwnd, request.msg, wParam, unpacked.lParam);
  RefreshOwnRecord();
  if (in.fd >= 0) Answer(in.fd, result, unpacked.answerWithBuffer ? &unpacked : nullptr);
}

}  // namespace

bool DecodeRequest(const std::string& frame, pid_t from, Request* request) {
  Reader r(frame);
  uint8_t kind = 0;
  uint64_t handle = 0;
  if (!r.U8(&kind) || !r.U64(&handle)) return false;
  *request = Request{};
  request->kind = static_cast<RequestKind>(kind);
  request->hwnd = HandleFromValue<HWND>(static_cast<uintptr_t>(handle));
  if (request->kind == RequestKind::Call) {
    uint32_t op = 0, argument = 0;
    if (!r.U32(&op) || !r.U32(&argument) || op > static_cast<uint32_t>(WindowOp::Size)) return false;
    request->op = static_cast<WindowOp>(op);
    request->argument = static_cast<int>(argument);
    return true;
  }
  if (request->kind != RequestKind::Send && request->kind != RequestKind::Post) return false;
  uint32_t msg = 0;
  uint64_t wParam = 0;
  if (!r.U32(&msg) || !r.U64(&wParam) || !UnpackLParam(msg, from, r, &request->unpacked)) return false;
  request->msg = msg;
  request->wParam = static_cast<WPARAM>(wParam);
  if (!r.AtEnd()) {  // more than a message holds: refused, and what it carried given back
    DiscardUnpacked(request->unpacked);
    request->unpacked = Unpacked{};
    return false;
  }
  return true;
}

bool InForeignSend() { return foreignSends > 0; }
bool ServingInitiate() { return initiates > 0; }

void ServeIncoming() {
  if (!Joined()) return;
  for (;;) {
    std::vector<Incoming> items = TakeIncoming();
    if (items.empty()) break;
    for (Incoming& in : items) Serve(in);
  }
  RefreshOwnRecord();
}

}  // namespace w16::session
