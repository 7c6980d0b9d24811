// The scan codes of the IBM keyboard that key messages carry in bits 16-23 of lParam, with the
// extended-key flag (bit 24) for the keys of the enhanced keyboard's own cluster.
#pragma once

namespace w16::user {

// The scan code of a virtual key (0 for one the keyboard has no key for); *extended is set for
// the cursor and editing keys and the keypad's divide, which Windows reports as extended.
int ScanCode(int vk, bool* extended);

}  // namespace w16::user
