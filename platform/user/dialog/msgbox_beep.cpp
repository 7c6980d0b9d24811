// MessageBeep: the host's short beep (a tone on the desktop), counted so that tests can check
// that a message was preceded by one.
#include <atomic>

#include <w16/user.h>

#include "host/host.h"

namespace {
std::atomic<int> beeps{0};
}

void MessageBeep(UINT) {
  ++beeps;
  w16::host::Backend().beep();
}

namespace w16test {
int BeepCount() { return beeps.load(); }
}  // namespace w16test
