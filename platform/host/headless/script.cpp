// The W16_SCRIPT language: one user action a line ("click Veltamo 100 80", "key ALT+F P M",
// "type Dentist"), read into actions. Captions and typed text are Windows-1252, as the layer is.
#include <w16/kernel.h>

#include <cctype>
#include <cstdlib>

#include "host/headless/headless.h"
#include "kernel/ansi_text.h"

namespace w16::host::headless {

namespace {

// Strips blanks and tabs only; a carriage return is taken off earlier, in ParseScript.
std::string Trim(const std::string& s) {
  size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Accepts an optional minus and digits, at most 7 characters in all, so that atoi on an accepted
// word stays within int. An empty word and a lone "-" are refused.
bool IsNumber(const std::string& s) {
  size_t i = (s.size() > 1 && s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return s.size() <= 7;
}

// The last blank-separated word of text, taken off it.
std::string TakeLastWord(std::string* text) {
  *text = Trim(*text);
  // "Veltamo 100 80" gives "80" and leaves "Veltamo 100". A single word is returned whole and
  // leaves the text empty, so a further call returns an empty word, which IsNumber refuses.
  size_t blank = text->find_last_of(" \t");
  std::string word = blank == std::string::npos ? *text : text->substr(blank + 1);
  *text = blank == std::string::npos ? "" : Trim(text->substr(0, blank));
  return word;
}

// A caption as written, or in double quotes when it must keep blanks at its ends.
std::string Caption(const std::string& text) {
  std::string caption = Trim(text);
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (caption.size() >= 2 && caption.front() == '"' && caption.back() == '"') {
    caption = caption.substr(1, caption.size() - 2);
  }
  return ToWindows1252(caption);
}

struct Verb {
  const char* name;
  ScriptAction::Kind kind;
};
// Verbs are matched exactly, in small letters. A new kind needs a row here, a case in ParseLine's
// switch and its events in the player.
constexpr Verb kVerbs[] = {
    {"wait", ScriptAction::Wait},       {"click", ScriptAction::Click},
    {"dblclick", ScriptAction::DoubleClick}, {"down", ScriptAction::Down},
    {"up", ScriptAction::Up},           {"move", ScriptAction::Move},
    {"wheel", ScriptAction::Wheel},
    {"key", ScriptAction::Key},         {"type", ScriptAction::Type},
    {"control", ScriptAction::Control}, {"snapshot", ScriptAction::Snapshot},
    {"close", ScriptAction::Close},
};

// The arguments of a pointer action: CAPTION X Y [right|left|middle].
bool ParsePointer(std::string rest, ScriptAction* action, std::string* why) {
  // Words are taken from the right, so a caption may hold blanks without quotes. "My App 100 80
  // right" yields the button, then 80 as y, then 100 as x, and leaves "My App". Without a button
  // word the action's button stays as it was.
  std::string last = TakeLastWord(&rest);
  if (last == "right" || last == "left" || last == "middle") {
    action->button = last == "right" ? kRight : last == "left" ? kLeft : kMiddle;
    last = TakeLastWord(&rest);
  }
  std::string yText = last;
  std::string xText = TakeLastWord(&rest);
  if (!IsNumber(xText) || !IsNumber(yText)) {
    *why = "expected CAPTION X Y";
    return false;
  }
  action->x = std::atoi(xText.c_str());
  action->y = std::atoi(yText.c_str());
  action->caption = Caption(rest);
  if (action->caption.empty()) {
    *why = "expected CAPTION X Y";
    return false;
  }
  return true;
}

// Needs the line as written, not trimmed, because typed text keeps the blanks at its end. On
// failure the action may be partly filled.
bool ParseLine(const std::string& line, ScriptAction* action, std::string* why) {
  std::string text = Trim(line);
  size_t blank = text.find_first_of(" \t");
  std::string verb = text.substr(0, blank);
  // Everything after the verb and its one separating blank: typed text keeps its own blanks.
  std::string rest = blank == std::string::npos ? "" : text.substr(blank + 1);
  const Verb* found = nullptr;
  for (const Verb& v : kVerbs) {
    if (verb == v.name) found = &v;
  }
  if (found == nullptr) {
    *why = "unknown action \"" + verb + "\"";
    return false;
  }
  action->kind = found->kind;
  if (action->kind == ScriptAction::Type) {
    // Counted in the untrimmed line: in "  type  ab " the verb starts at 2, so the text starts at
    // 2 + 4 + 1 = 7 and is " ab ". A bare "type" puts the start past the end, where substr would
    // throw, hence the check on the next line.
    size_t after = line.find_first_not_of(" \t") + verb.size() + 1;
    action->text = after < line.size() ? ToWindows1252(line.substr(after)) : "";
    if (action->text.empty()) *why = "type needs the text to type";
    return !action->text.empty();
  }
  // Outside typed text, a '#' after a blank starts a comment.
  for (size_t i = 1; i < rest.size(); ++i) {
    // A '#' inside a word, as in "A#1", stays part of it.
    if (rest[i] == '#' && (rest[i - 1] == ' ' || rest[i - 1] == '\t')) {
      rest.resize(i);
      break;
    }
  }
  switch (action->kind) {
    case ScriptAction::Wait: {
      // wait CAPTION [ID]: a caption that ends in a number is written in quotes.
      std::string caption = rest, id = TakeLastWord(&caption);
      // "wait Page 2" waits for a window "Page" that has control 2. In a quoted "Page 2" the last
      // word is 2 with a quote mark, no number, so the whole is the caption. "wait 5" leaves no
      // caption before the number, so 5 is the caption.
      if (IsNumber(id) && !Caption(caption).empty()) {
        action->x = std::atoi(id.c_str());
        action->byControl = true;
        rest = caption;
      }
      action->caption = Caption(rest);
      if (action->caption.empty()) *why = "wait needs a CAPTION";
      return !action->caption.empty();
    }
    case ScriptAction::Close:
      action->caption = Caption(rest);
      if (action->caption.empty()) *why = std::string(found->name) + " needs a CAPTION";
      return !action->caption.empty();
    case ScriptAction::Click:
    case ScriptAction::DoubleClick:
    case ScriptAction::Down:
    case ScriptAction::Up:
    case ScriptAction::Move:
      return ParsePointer(rest, action, why);
    case ScriptAction::Wheel: {
      // wheel CAPTION X Y N: N notches, positive up (away from the user), negative down.
      std::string notches = TakeLastWord(&rest);
      // IsNumber comes first so that atoi sees only short numbers.
      if (!IsNumber(notches) || std::atoi(notches.c_str()) == 0 || std::abs(std::atoi(notches.c_str())) > 100) {
        *why = "expected CAPTION X Y N, N a number of notches from -100 to 100 and not 0";
        return false;
      }
      action->notches = std::atoi(notches.c_str());
      // The notches are already off the end, so ParsePointer sees the usual CAPTION X Y. It would
      // also take a button word, which has no meaning for the wheel; "right" and "middle" are
      // refused here.
      if (!ParsePointer(rest, action, why) || action->button != kLeft) {
        *why = "expected CAPTION X Y N";
        return false;
      }
      return true;
    }
    case ScriptAction::Control: {
      std::string id = TakeLastWord(&rest);
      action->caption = Caption(rest);
      if (!IsNumber(id) || action->caption.empty()) {
        *why = "expected CAPTION ID";
        return false;
      }
      // The control's ID travels in x, as it does for wait; byControl tells the player to read it
      // so when it looks for the window.
      action->x = std::atoi(id.c_str());
      action->byControl = true;
      return true;
    }
    case ScriptAction::Key:
      return ParseKeyChords(rest, &action->keys, why);
    case ScriptAction::Snapshot:
      // Not converted to Windows-1252 as captions are: this is a path on the host, which the
      // player resolves against the start directory.
      action->text = Trim(rest);
      if (action->text.empty()) *why = "snapshot needs a FILE";
      return !action->text.empty();
    case ScriptAction::Type:
      break;
  }
  return false;
}

}  // namespace

std::string ToWindows1252(const std::string& text) { return kernel::Utf8ToAnsiLossy(text, true); }

// Stops at the first bad line and names it in the error; the actions read before it stay in the
// list. An empty script is valid and gives no actions.
bool ParseScript(const std::string& source, std::vector<ScriptAction>* actions, std::string* error) {
  actions->clear();
  int number = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    // The last line may lack its newline; start then passes the end of the source and the loop
    // stops.
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so that messages give the line's number
    // in the script file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    ScriptAction action;
    action.line = number;
    std::string why;
    if (!ParseLine(line, &action, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    actions->push_back(std::move(action));
  }
  return true;
}

}  // namespace w16::host::headless
