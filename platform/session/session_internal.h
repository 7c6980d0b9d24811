// The session's own parts, shared by its files: the folder and this program's membership, the
// records of the programs' windows, the wire between programs, the inbox filled by the listener
// thread, and the packing of DDE messages.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "session/session.h"

namespace w16::session {

// ---- Membership (membership.cpp) -----------------------------------------------------------
// Joins the session on first use: checks or creates the folder, claims a handle range, opens
// this program's socket and writes its record. False when the session cannot be used.
bool Join();
bool Joined();  // without joining
const std::string& Folder();
int OwnRange();
std::string PeerFile(pid_t pid, const char* suffix);  // "<folder>/<pid><suffix>"

// Handles: range k holds kRangeFirst + k * kRangeSize up to the next range, in steps of 2.
constexpr uintptr_t kRangeFirst = 0x0100;
constexpr uintptr_t kRangeSize = 0x0400;
constexpr int kRangeCount = 62;
int RangeOf(HWND hwnd);  // -1 outside every range

// ---- Records (records.cpp) -----------------------------------------------------------------
struct Record {
  pid_t pid = 0;
  std::string module;
  int range = -1;
  uint64_t stamp = 0;  // when one of its windows last came to the front: the session z-order
  std::vector<ForeignWindow> windows;  // its z-order, topmost first
};
std::string FormatRecord(const Record& record);
bool ParseRecord(const std::string& text, Record* record);
// The other live programs, frontmost first; records of dead processes are removed on the way.
std::vector<Record> ReadPeers();
// Rewrites this program's record when its windows changed; raised: one came to the front.
void RefreshOwnRecord(bool raised = false);
void RemovePeerFiles(pid_t pid, int range);
bool ProcessAlive(pid_t pid);

// ---- The wire (wire.cpp) -------------------------------------------------------------------
class Writer {
 public:
  void U8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v);
  void U32(uint32_t v);
  void U64(uint64_t v);
  void Bytes(const std::string& s);  // length, then the bytes
  const std::string& Data() const { return bytes_; }

 private:
  std::string bytes_;
};

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool U8(uint8_t* v);
  bool U16(uint16_t* v);
  bool U32(uint32_t* v);
  bool U64(uint64_t* v);
  bool Bytes(std::string* s);
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  bool Take(size_t n, const char** p);
  const std::string& bytes_;
  size_t pos_ = 0;
};

constexpr uint32_t kMaxFrame = 16u << 20;
bool WriteFrame(int fd, const std::string& frame);
bool ReadFrame(int fd, std::string* frame);  // false at the end, on an error or an oversize frame
int ConnectToPeer(pid_t pid);  // -1 when it does not answer
// Whether the program still takes connections on its socket: one that has ended has closed it,
// also while, not yet reaped (a zombie), kill(pid, 0) still finds it.
bool PeerServes(pid_t pid);

// Requests between programs; a sent message and a call are answered with the result (8 bytes).
enum class RequestKind : uint8_t { Send = 1, Post = 2, Call = 3 };

// ---- The inbox (listener.cpp) --------------------------------------------------------------
struct Incoming {
  int fd = -1;  // the connection to answer on; -1 for posted messages
  pid_t from = 0;
  std::string frame;
};
bool StartListener(const std::string& socketPath);
std::vector<Incoming> TakeIncoming();
int InboxSignal();  // readable while the inbox holds something

// ---- Sending (remote.cpp) ------------------------------------------------------------------
// The peer that owns a window handle, by its range; false when none does.
bool OwnerOf(HWND hwnd, Record* owner);

// ---- Packing lParam (dde_packing.cpp, pointer_packing.cpp) ------------------------------------
// lParam on its way to another process: DDE messages carry atoms as strings and shared blocks
// as bytes, a block that came from that process going back as its own handle there; a message
// whose lParam points into the sender carries what it points to, or is refused.
enum class Form : uint8_t { Plain = 0, Dde = 1, Text = 2, Buffer = 3 };
struct Packed {
  std::string bytes;
  bool refused = false;  // it cannot travel: it points at what the other process cannot reach
  std::vector<ATOM> movedAtoms;  // the receiver owns them now: released here once sent
  std::vector<HGLOBAL> returnedBlocks;  // our copies, handed back: freed once sent
};
// ackOfInitiate: a WM_DDE_ACK that answers an initiate (both words are atoms).
Packed PackLParam(UINT msg, WPARAM wParam, LPARAM lParam, pid_t to, bool ackOfInitiate);
void CommitPacked(const Packed& packed);
// The receiver's side: lParam, pointing into text when the message carried a text or a buffer
// (which goes back with the answer); the new atoms and blocks of its own that it brought, so that
// a message that is not delivered can give them back (DiscardUnpacked). False on a malformed
// message, which keeps none of them.
struct Unpacked {
  LPARAM lParam = 0;
  std::string text;
  bool pointsIntoText = false;  // lParam is text's: valid only while the message is handled
  bool answerWithBuffer = false;
  std::vector<ATOM> atoms;
  std::vector<HGLOBAL> blocks;
};
bool UnpackLParam(UINT msg, pid_t from, Reader& in, Unpacked* out);
void DiscardUnpacked(const Unpacked& made);
bool ServingInitiate();  // a WM_DDE_INITIATE from another program is being handled

// The messages that carry pointers (pointer_packing.cpp): which travel as a text (WM_SETTEXT,
// WM_WININICHANGE), which as a buffer filled there (WM_GETTEXT), which cannot travel at all.
enum class PointerShape { None, TextIn, TextOut, Refused };
PointerShape PointerShapeOf(UINT msg);
void PackPointer(PointerShape shape, WPARAM wParam, LPARAM lParam, Writer& out);
bool UnpackPointer(Form form, Reader& in, Unpacked* out);
// A standard control's own messages that point into the sender (LB_ADDSTRING, EM_GETLINE, ...)
// are refused where they arrive, where the control's class is known; result is their answer.
bool RefusedForControl(HWND hwnd, UINT msg, LRESULT* result);

// ---- Serving (serve.cpp) -------------------------------------------------------------------
// A request of another program as its frame carries it.
struct Request {
  RequestKind kind = RequestKind::Send;
  HWND hwnd = nullptr;
  WindowOp op = WindowOp::Show;  // a call's
  int argument = 0;
  UINT msg = 0;  // a sent or posted message's
  WPARAM wParam = 0;
  Unpacked unpacked;  // its lParam, and what that brought along
};
// False for a frame that is no whole request: nothing of it is kept.
bool DecodeRequest(const std::string& frame, pid_t from, Request* request);

}  // namespace w16::session
