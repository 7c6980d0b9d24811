// Feeds arbitrary bytes to the decoding of another program's request frame, as the session
// serves it. A frame that decodes is a whole request of a known kind; one that does not keeps
// nothing of what it carried, and a decoded one gives all of it back.
#include <w16/kernel.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/session_internal.h"

using namespace w16::session;

// Every 1024th input counts the live blocks (the count costs the whole handle table).
void CheckNoneLeft() {
  static int inputs = 0;
  static const int before = w16test::LiveGlobalBlocks();
  if (++inputs % 1024 == 0 && w16test::LiveGlobalBlocks() != before) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string frame(reinterpret_cast<const char*>(data), size);
  Request request;
  if (!DecodeRequest(frame, 4001, &request)) {
    CheckNoneLeft();
    return 0;
  }
  if (request.kind != RequestKind::Send && request.kind != RequestKind::Post && request.kind != RequestKind::Call)
    std::abort();
  if (request.kind == RequestKind::Call && !request.unpacked.blocks.empty()) std::abort();
  for (HGLOBAL h : request.unpacked.blocks)
    if (!(GlobalFlags(h) & GMEM_DDESHARE)) std::abort();  // each a live shared block
  DiscardUnpacked(request.unpacked);
  for (HGLOBAL h : request.unpacked.blocks)
    if (GlobalFlags(h) != 0 || GlobalSize(h) != 0) std::abort();
  CheckNoneLeft();
  return 0;
}
