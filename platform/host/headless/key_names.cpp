// The keyboard of the scripted user: key names as scripts and tests write them ("SHIFT+TAB",
// "ALT+F", "F3"), and a US keyboard's keys for the characters it types.
#include <w16/user.h>

#include <cctype>
#include <cstring>

#include "host/headless/headless.h"

namespace w16::host::headless {

namespace {

struct NamedKey {
  const char* name;
  int vk;
};

// Names stand in capitals because SameName raises only the script's text. SHIFT, CTRL and ALT are
// here too, so that a modifier can also be the last part of a chord and be pressed by itself. MENU
// is the VK_APPS key, while VK_MENU is ALT.
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", VK_RETURN},  {"RETURN", VK_RETURN}, {"ESC", VK_ESCAPE},     {"ESCAPE", VK_ESCAPE},
    {"TAB", VK_TAB},       {"SPACE", VK_SPACE},   {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE},
    {"DEL", VK_DELETE},    {"INSERT", VK_INSERT}, {"HOME", VK_HOME},      {"END", VK_END},
    {"PGUP", VK_PRIOR},    {"PGDN", VK_NEXT},     {"LEFT", VK_LEFT},      {"RIGHT", VK_RIGHT},
    {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"SHIFT", VK_SHIFT},    {"CTRL", VK_CONTROL},
    {"ALT", VK_MENU},      {"MENU", VK_APPS},
};

// The virtual keys of a US keyboard's punctuation keys (user.h does not name them).
constexpr int kVkSemicolon = 0xBA, kVkEquals = 0xBB, kVkComma = 0xBC, kVkMinus = 0xBD,
              kVkPeriod = 0xBE, kVkSlash = 0xBF, kVkBackquote = 0xC0, kVkOpenBracket = 0xDB,
              kVkBackslash = 0xDC, kVkCloseBracket = 0xDD, kVkQuote = 0xDE;

// Each key of the US keyboard with the character it types alone and with Shift.
struct TypingKey {
  int vk;
  char plain, shifted;
};

// Searched both ways, by character in KeyOfCharacter and by key in CharacterOfKey, so no character
// may stand in two rows and no key may have two.
constexpr TypingKey kPunctuation[] = {
    {'0', '0', ')'},          {'1', '1', '!'},           {'2', '2', '@'},         {'3', '3', '#'},
    {'4', '4', '$'},          {'5', '5', '%'},           {'6', '6', '^'},         {'7', '7', '&'},
    {'8', '8', '*'},          {'9', '9', '('},           {VK_SPACE, ' ', ' '},    {kVkSemicolon, ';', ':'},
    {kVkEquals, '=', '+'},    {kVkComma, ',', '<'},      {kVkMinus, '-', '_'},    {kVkPeriod, '.', '>'},
    {kVkSlash, '/', '?'},     {kVkBackquote, '`', '~'},  {kVkOpenBracket, '[', '{'},
    {kVkBackslash, '\\', '|'}, {kVkCloseBracket, ']', '}'}, {kVkQuote, '\'', '"'},
};

// Compares without regard to case, but only text is raised: "tab" matches "TAB", while a name
// given with small letters would never match.
bool SameName(const std::string& text, const char* name) {
  if (text.size() != std::strlen(name)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != name[i]) return false;
  }
  return true;
}

// A key without modifiers: a named key, F1..F12, a letter or a digit.
int KeyOfName(const std::string& name) {
  for (const NamedKey& key : kNamedKeys) {
    if (SameName(name, key.name)) return key.vk;
  }
  // The virtual keys of letters and digits are their ASCII capitals and digits, so "f" gives 'F'.
  // This takes a lone F as the letter before the function keys are tried.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    return std::toupper(static_cast<unsigned char>(name[0]));
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
      n = n * 10 + (name[i] - '0');
      // Checked at each digit, so a long row of digits cannot overflow n. "F12" passes with 1 and
      // then 12, "F13" stops at 13, and "F0" falls through to the 0 below.
      if (n > 12) return 0;
    }
    if (n >= 1) return VK_F1 + n - 1;
  }
  return 0;
}

}  // namespace

// Every part before the last '+' must be a modifier, and the last part is the key: "CTRL+F4" sets
// control and then looks up "F4". "ALT+" fails, since its last part is empty. After a failure the
// chord may be partly filled.
bool ParseKeyChord(const std::string& text, KeyChord* chord, std::string* error) {
  *chord = KeyChord{};
  size_t start = 0;
  for (;;) {
    size_t plus = text.find('+', start);
    std::string part = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (plus == std::string::npos) {
      chord->vk = KeyOfName(part);
      if (chord->vk != 0) return true;
      *error = "unknown key \"" + part + "\"";
      return false;
    }
    if (SameName(part, "SHIFT")) {
      chord->shift = true;
    } else if (SameName(part, "CTRL")) {
      chord->control = true;
    } else if (SameName(part, "ALT")) {
      chord->alt = true;
    } else {
      *error = "unknown modifier \"" + part + "\" (SHIFT, CTRL or ALT)";
      return false;
    }
    start = plus + 1;
  }
}

// Blanks separate the chords, so none may stand around a '+'. At the first bad chord the ones
// before it stay in the list, so a caller must go by the result. Text with no chord at all is an
// error too.
bool ParseKeyChords(const std::string& text, std::vector<KeyChord>* chords, std::string* error) {
  chords->clear();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" \t", i);
    if (end == std::string::npos) end = text.size();
    KeyChord chord;
    if (!ParseKeyChord(text.substr(i, end - i), &chord, error)) return false;
    chords->push_back(chord);
    i = end;
  }
  if (chords->empty()) {
    *error = "no key named";
    return false;
  }
  return true;
}

// Gives the key and Shift state that type c, or false with both outputs untouched. Accented
// Windows-1252 letters end there, and TypeEvents then sends the character without a key.
bool KeyOfCharacter(char c, int* vk, bool* shift) {
  if (c >= 'a' && c <= 'z') {
    *vk = c - 'a' + 'A';
    *shift = false;
    return true;
  }
  if (c >= 'A' && c <= 'Z') {
    *vk = c;
    *shift = true;
    return true;
  }
  for (const TypingKey& key : kPunctuation) {
    if (key.plain == c || key.shifted == c) {
      *vk = key.vk;
      *shift = key.plain != c;
      return true;
    }
  }
  return false;
}

// The way back from KeyOfCharacter: '9' with shift gives '('. Keys outside the letters and the
// table, such as Tab or F3, give 0, and KeyEvents then sends no Char.
char CharacterOfKey(int vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  for (const TypingKey& key : kPunctuation) {
    if (key.vk == vk) return shift ? key.shifted : key.plain;
  }
  return 0;
}

}  // namespace w16::host::headless
