// The scan codes of the keys, by virtual key: the keyboard's own numbering, which programs of
// the period read from key messages (HIWORD(lParam) & 0xFF) to tell keys apart.
#include "user/input/scan_codes.h"

#include <w16/user.h>

namespace w16::user {
namespace {

struct Key {
  int vk;
  int scan;
  bool extended;
};

constexpr Key kKeys[] = {
    {VK_ESCAPE, 0x01, false}, {VK_BACK, 0x0E, false}, {VK_TAB, 0x0F, false},
    {VK_RETURN, 0x1C, false}, {VK_CONTROL, 0x1D, false}, {VK_SHIFT, 0x2A, false},
    {VK_MULTIPLY, 0x37, false}, {VK_MENU, 0x38, false}, {VK_SPACE, 0x39, false},
    {VK_CAPITAL, 0x3A, false}, {VK_NUMLOCK, 0x45, false}, {0x91 /* scroll lock */, 0x46, false},
    {VK_HOME, 0x47, true}, {VK_UP, 0x48, true}, {VK_PRIOR, 0x49, true},
    {VK_SUBTRACT, 0x4A, false}, {VK_LEFT, 0x4B, true}, {VK_CLEAR, 0x4C, false},
    {VK_RIGHT, 0x4D, true}, {VK_ADD, 0x4E, false}, {VK_END, 0x4F, true},
    {VK_DOWN, 0x50, true}, {VK_NEXT, 0x51, true}, {VK_INSERT, 0x52, true},
    {VK_DELETE, 0x53, true}, {VK_DECIMAL, 0x53, false}, {VK_DIVIDE, 0x35, true},
    {VK_F11, 0x57, false}, {VK_F12, 0x58, false},
    // The punctuation keys of the US layout, by their virtual keys.
    {0xBA, 0x27, false}, {0xBB, 0x0D, false}, {0xBC, 0x33, false}, {0xBD, 0x0C, false},
    {0xBE, 0x34, false}, {0xBF, 0x35, false}, {0xC0, 0x29, false}, {0xDB, 0x1A, false},
    {0xDC, 0x2B, false}, {0xDD, 0x1B, false}, {0xDE, 0x28, false},
};

// The letter rows, left to right, from the keyboard's top-left.
constexpr char kLetterRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
// The keypad's digits 0..9.
constexpr int kKeypad[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

}  // namespace

int ScanCode(int vk, bool* extended) {
  *extended = false;
  if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
  if (vk == '0') return 0x0B;
  if (vk >= 'A' && vk <= 'Z') {
    for (int i = 0; i < static_cast<int>(sizeof kLetterRows - 1); ++i)
      if (kLetterRows[i] == vk) return 0x10 + i;
  }
  if (vk >= VK_F1 && vk <= VK_F10) return 0x3B + (vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return kKeypad[vk - VK_NUMPAD0];
  for (const Key& k : kKeys) {
    if (k.vk == vk) {
      *extended = k.extended;
      return k.scan;
    }
  }
  return 0;
}

}  // namespace w16::user
