// Feeds arbitrary bytes to the unpacking of a message's lParam from another program (the first
// byte picks the message). What unpacks, packed again for a third program and unpacked, gives the
// same words: the same atoms and numbers, blocks of the same bytes. Given back, it leaves no
// block and no atom behind, and neither does a message that is refused.
#include <w16/dde.h>
#include <w16/kernel.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/session_internal.h"

using namespace w16::session;

namespace {

constexpr pid_t kSender = 4001, kThird = 4002;
const UINT kMessages[] = {WM_DDE_INITIATE, WM_DDE_TERMINATE, WM_DDE_ADVISE, WM_DDE_UNADVISE, WM_DDE_ACK,
                          WM_DDE_DATA,     WM_DDE_REQUEST,   WM_DDE_POKE,   WM_DDE_EXECUTE,  WM_USER};

std::string BytesOf(WORD h) {
  DWORD size = GlobalSize(h);
  const char* p = size ? static_cast<const char*>(GlobalLock(h)) : nullptr;
  std::string bytes = p ? std::string(p, size) : "";
  if (p) GlobalUnlock(h);
  return bytes;
}

bool Made(WORD h, const Unpacked& made) {
  for (HGLOBAL m : made.blocks)
    if (m == h) return true;
  return false;
}

// A word where the message may carry a block is the same when it is a block of the same bytes;
// any other word (a handle's number may equal a word's) is the same number.
bool SameWord(WORD a, WORD b, bool blockSlot, const Unpacked& madeA, const Unpacked& madeB) {
  if (blockSlot && (Made(a, madeA) || Made(b, madeB)))
    return Made(a, madeA) && Made(b, madeB) && BytesOf(a) == BytesOf(b);
  return a == b;
}

// Nothing of what was made is left. Every 1024th input counts the live blocks too (a count that
// costs the whole handle table, which would otherwise slow every input).
bool NoneLeft(const Unpacked& made) {
  char name[256];
  for (ATOM a : made.atoms)
    if (GlobalGetAtomName(a, name, sizeof name) != 0) return false;
  for (HGLOBAL h : made.blocks)
    if (GlobalSize(h) != 0 || GlobalFlags(h) != 0) return false;
  static int inputs = 0;
  static const int before = w16test::LiveGlobalBlocks();
  return ++inputs % 1024 != 0 || w16test::LiveGlobalBlocks() == before;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  UINT msg = kMessages[data[0] % (sizeof kMessages / sizeof kMessages[0])];
  bool ackOfInitiate = data[1] & 1;
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  Reader in(bytes);
  Unpacked madeFirst;
  if (!UnpackLParam(msg, kSender, in, &madeFirst)) {
    if (!madeFirst.atoms.empty() || !madeFirst.blocks.empty() || !NoneLeft(madeFirst)) std::abort();
    return 0;
  }
  // An acknowledgement that brought a block answers no initiate (the receiver cannot tell).
  LPARAM first = madeFirst.lParam;
  Packed packed = PackLParam(msg, 0, first, kThird, ackOfInitiate && madeFirst.blocks.empty());
  Reader again(packed.bytes);
  Unpacked madeSecond;
  if (!UnpackLParam(msg, kThird, again, &madeSecond) || !again.AtEnd()) std::abort();
  LPARAM second = madeSecond.lParam;
  bool dde = msg != WM_USER;
  if (!dde && second != first) std::abort();
  bool loBlock = msg == WM_DDE_ADVISE || msg == WM_DDE_DATA || msg == WM_DDE_POKE;
  bool hiBlock = msg == WM_DDE_ACK || msg == WM_DDE_EXECUTE;
  if (dde && (!SameWord(LOWORD(first), LOWORD(second), loBlock, madeFirst, madeSecond) ||
              !SameWord(HIWORD(first), HIWORD(second), hiBlock, madeFirst, madeSecond)))
    std::abort();
  DiscardUnpacked(madeSecond);
  DiscardUnpacked(madeFirst);
  if (!NoneLeft(madeFirst) || !NoneLeft(madeSecond)) std::abort();
  return 0;
}
