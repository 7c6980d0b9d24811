// The keyboard as the layer sees it: SDL key codes become Windows virtual keys.
#include <w16/user.h>

#include "host/sdl/sdl_host.h"

namespace w16::host::sdl {

namespace {

// Virtual keys of the punctuation keys on a US keyboard; user.h does not name them.
constexpr int kVkOemSemicolon = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD,
              kVkOemPeriod = 0xBE, kVkOemSlash = 0xBF, kVkOemBackquote = 0xC0,
              kVkOemOpenBracket = 0xDB, kVkOemBackslash = 0xDC, kVkOemCloseBracket = 0xDD,
              kVkOemQuote = 0xDE;

// One row of the lookup table. Several SDL keys may share a virtual key, so a row cannot be read
// backwards from vk to a single key.
struct KeyPair {
  SDL_Keycode key;
  int vk;
};

// Keys that no range arithmetic in VirtualKey covers. Left and right Shift, Ctrl and Alt fold into
// one code each, as do both Enter keys. Each SDL key appears once, so the order of rows does not
// matter.
constexpr KeyPair kKeys[] = {
    {SDLK_RETURN, VK_RETURN},     {SDLK_KP_ENTER, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_TAB, VK_TAB},           {SDLK_BACKSPACE, VK_BACK},    {SDLK_SPACE, VK_SPACE},
    {SDLK_DELETE, VK_DELETE},     {SDLK_INSERT, VK_INSERT},     {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},           {SDLK_PAGEUP, VK_PRIOR},      {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_LEFT, VK_LEFT},         {SDLK_RIGHT, VK_RIGHT},       {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},         {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},     {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},         {SDLK_CAPSLOCK, VK_CAPITAL},  {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_PAUSE, VK_PAUSE},       {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_HELP, VK_HELP},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_DIVIDE, VK_DIVIDE},  {SDLK_APPLICATION, VK_APPS},
    {SDLK_SEMICOLON, kVkOemSemicolon}, {SDLK_EQUALS, kVkOemPlus}, {SDLK_COMMA, kVkOemComma},
    {SDLK_MINUS, kVkOemMinus},    {SDLK_PERIOD, kVkOemPeriod},  {SDLK_SLASH, kVkOemSlash},
    {SDLK_BACKQUOTE, kVkOemBackquote}, {SDLK_LEFTBRACKET, kVkOemOpenBracket},
    {SDLK_BACKSLASH, kVkOemBackslash}, {SDLK_RIGHTBRACKET, kVkOemCloseBracket},
    {SDLK_QUOTE, kVkOemQuote},
};

}  // namespace

int VirtualKey(SDL_Keycode key, bool numLock) {
  // SDL letter codes are lowercase ASCII, virtual keys uppercase: SDLK_c is 'a' + 2 and gives 'C'
  // (0x43).
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  // Digit keys have the same value on both sides, the ASCII digit.
  if (key >= SDLK_0 && key <= SDLK_9) return key;
  // Both sides number F1 to F12 consecutively; F13 and above fall through to 0.
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
    // Without Num Lock the keypad is the cursor block, as Windows reads it.
    static constexpr int kCursorBlock[9] = {VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR,
                                            VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
    // Keypad 7 has index 6: VK_NUMPAD7 with Num Lock, VK_HOME without.
    return numLock ? VK_NUMPAD0 + 1 + (key - SDLK_KP_1) : kCursorBlock[key - SDLK_KP_1];
  }
  // SDL numbers keypad 0 after keypad 9, while VK_NUMPAD0 comes before VK_NUMPAD1, so the range
  // above cannot take it.
  if (key == SDLK_KP_0) return numLock ? VK_NUMPAD0 : VK_INSERT;
  if (key == SDLK_KP_PERIOD) return numLock ? VK_DECIMAL : VK_DELETE;
  for (const KeyPair& pair : kKeys) {
    if (pair.key == key) return pair.vk;
  }
  return 0;
}

}  // namespace w16::host::sdl
