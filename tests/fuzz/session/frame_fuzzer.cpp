// Feeds arbitrary bytes to the decoding of another program's request frame, as the session
// serves it. A frame that decodes is a whole request of a known kind; one that does not keeps
// nothing of what it carried, and a decoded one gives all of it back.
#include <w16/kernel.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/session_internal.h"

using namespace w16::session;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string frame(reinterpret_cast<const char*>(data), size);
  const int blocks = w16test::LiveGlobalBlocks();
  Request request;
  if (!DecodeRequest(frame, 4001, &request)) {
    if (w16test::LiveGlobalBlocks() != blocks) std::abort();
    return 0;
  }
  if (request.kind != RequestKind::Send && request.kind != RequestKind::Post && request.kind != RequestKind::Call)
    std::abort();
  if (request.kind == RequestKind::Call && !request.unpacked.blocks.empty()) std::abort();
  if (static_cast<int>(request.unpacked.blocks.size()) != w16test::LiveGlobalBlocks() - blocks) std::abort();
  DiscardUnpacked(request.unpacked);
  if (w16test::LiveGlobalBlocks() != blocks) std::abort();
  return 0;
}
