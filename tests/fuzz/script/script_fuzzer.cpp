// Feeds arbitrary bytes to the W16_SCRIPT parser. A script that parses, written back and parsed
// again, gives the same actions; its keys and typed text become the host events the player
// delivers, and the characters typed are the text's.
#include <w16/user.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "kernel/ansi_text.h"

using namespace w16::host;
using namespace w16::host::headless;

namespace {

// The key's name as a script writes it.
std::string KeyName(int vk) {
  static const struct {
    int vk;
    const char* name;
  } kNames[] = {{VK_RETURN, "ENTER"}, {VK_ESCAPE, "ESC"},  {VK_TAB, "TAB"},       {VK_SPACE, "SPACE"},
                {VK_BACK, "BACKSPACE"}, {VK_DELETE, "DEL"}, {VK_INSERT, "INSERT"}, {VK_HOME, "HOME"},
                {VK_END, "END"},      {VK_PRIOR, "PGUP"},  {VK_NEXT, "PGDN"},     {VK_LEFT, "LEFT"},
                {VK_RIGHT, "RIGHT"},  {VK_UP, "UP"},       {VK_DOWN, "DOWN"},     {VK_SHIFT, "SHIFT"},
                {VK_CONTROL, "CTRL"}, {VK_MENU, "ALT"}, {VK_APPS, "MENU"}};
  for (const auto& k : kNames)
    if (k.vk == vk) return k.name;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
  if (vk >= VK_F1 && vk <= VK_F1 + 11) return "F" + std::to_string(vk - VK_F1 + 1);
  std::abort();  // the parser made a key that no name gives
}

std::string Quoted(const std::string& caption) { return " \"" + w16::kernel::AnsiToUtf8(caption) + "\""; }

// One action a line, with CR LF so that a text ending in CR keeps it.
std::string Write(const std::vector<ScriptAction>& actions) {
  static const char* const kVerbs[] = {"wait", "click", "dblclick", "down", "up", "move",
                                       "wheel", "key", "type", "control", "snapshot", "close"};
  static const char* const kButtons[] = {"", "left", "right", "middle"};
  std::string out;
  for (const ScriptAction& a : actions) {
    out += kVerbs[a.kind];
    switch (a.kind) {
      case ScriptAction::Wait:
        out += Quoted(a.caption);
        if (a.byControl) out += " " + std::to_string(a.x);
        break;
      case ScriptAction::Close: out += Quoted(a.caption); break;
      case ScriptAction::Click:
      case ScriptAction::DoubleClick:
      case ScriptAction::Down:
      case ScriptAction::Up:
      case ScriptAction::Move:
        out += Quoted(a.caption) + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + kButtons[a.button];
        break;
      case ScriptAction::Wheel:
        out += Quoted(a.caption) + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(a.notches);
        break;
      case ScriptAction::Control: out += Quoted(a.caption) + " " + std::to_string(a.x); break;
      case ScriptAction::Key:
        for (const KeyChord& k : a.keys)
          out += std::string(" ") + (k.shift ? "SHIFT+" : "") + (k.control ? "CTRL+" : "") + (k.alt ? "ALT+" : "") +
                 KeyName(k.vk);
        break;
      case ScriptAction::Type: out += " " + w16::kernel::AnsiToUtf8(a.text); break;
      case ScriptAction::Snapshot: out += " " + a.text; break;
    }
    out += "\r\n";
  }
  return out;
}

bool SameChord(const KeyChord& a, const KeyChord& b) {
  return a.vk == b.vk && a.shift == b.shift && a.control == b.control && a.alt == b.alt;
}

bool Same(const ScriptAction& a, const ScriptAction& b) {
  if (a.kind != b.kind || a.caption != b.caption || a.x != b.x || a.y != b.y || a.button != b.button || a.notches != b.notches ||
      a.byControl != b.byControl ||
      a.text != b.text || a.keys.size() != b.keys.size())
    return false;
  for (size_t i = 0; i < a.keys.size(); ++i)
    if (!SameChord(a.keys[i], b.keys[i])) return false;
  return true;
}

// The characters that typing text delivers: all but the line ends, tabs and backspaces, which
// are keys only.
void CheckTyping(const std::string& text) {
  std::string typed, expected;
  for (const HostEvent& e : TypeEvents(text))
    if (e.kind == EventKind::Char) typed += static_cast<char>(e.ch);
  for (char c : text)
    if (c != '\n' && c != '\r' && c != '\t' && c != '\b') expected += c;
  if (typed != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptAction> actions;
  std::string error;
  if (!ParseScript(source, &actions, &error)) {
    if (error.compare(0, 5, "line ") != 0) std::abort();
    return 0;
  }
  int line = 0;
  for (const ScriptAction& a : actions) {
    if (a.line <= line) std::abort();  // in the order of the lines, one action a line
    line = a.line;
    bool needsCaption = a.kind != ScriptAction::Key && a.kind != ScriptAction::Type && a.kind != ScriptAction::Snapshot;
    if (needsCaption == a.caption.empty()) std::abort();
    if (a.kind == ScriptAction::Key) {
      if (a.keys.empty()) std::abort();
      for (const KeyChord& k : a.keys) KeyEvents(k);
    }
    if (a.kind == ScriptAction::Type) CheckTyping(a.text);
  }
  std::vector<ScriptAction> again;
  if (!ParseScript(Write(actions), &again, &error) || again.size() != actions.size()) std::abort();
  for (size_t i = 0; i < actions.size(); ++i)
    if (!Same(actions[i], again[i])) std::abort();
  return 0;
}
