// The command strings of DDE execute: "[CreateGroup(Accessories)][AddItem(x.exe,"A, B",,0)]".
// A command is a name in brackets with an optional list of arguments in parentheses; an
// argument is quoted (and may then hold commas, parentheses, brackets, blanks and, doubled, a
// quote) or runs to the next comma or closing parenthesis, without the blanks around it. Blanks between commands are
// allowed; anything else is an error, and so is a text with no command at all.
#include <cctype>

#include "progman.h"

namespace {

struct Cursor {
  const std::string& s;
  size_t i = 0;
  bool End() const { return i >= s.size(); }
  char Peek() const { return End() ? '\0' : s[i]; }
  void Blanks() {
    while (!End() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  }
};

bool Argument(Cursor& c, std::string* arg) {
  c.Blanks();
  arg->clear();
  if (c.Peek() == '"') {
    for (++c.i;; ++c.i) {
      if (c.End()) return false;
      if (c.Peek() == '"') {
        if (c.i + 1 >= c.s.size() || c.s[c.i + 1] != '"') break;
        ++c.i;  // a doubled quote is one quote of the text
      }
      *arg += c.Peek();
    }
    ++c.i;
    c.Blanks();
    return c.Peek() == ',' || c.Peek() == ')';
  }
  size_t start = c.i;
  while (!c.End() && c.Peek() != ',' && c.Peek() != ')') ++c.i;
  if (c.End()) return false;
  size_t end = c.i;
  while (end > start && (c.s[end - 1] == ' ' || c.s[end - 1] == '\t')) --end;
  *arg = c.s.substr(start, end - start);
  return true;
}

bool Command(Cursor& c, DdeCommand* command) {
  ++c.i;  // '['
  c.Blanks();
  size_t start = c.i;
  while (!c.End() && std::isalnum(static_cast<unsigned char>(c.Peek()))) ++c.i;
  if (c.i == start) return false;
  command->name = c.s.substr(start, c.i - start);
  c.Blanks();
  if (c.Peek() == '(') {
    ++c.i;
    c.Blanks();
    if (c.Peek() == ')') {
      ++c.i;  // "()": no arguments
    } else {
      for (;;) {
        std::string arg;
        if (!Argument(c, &arg)) return false;
        command->args.push_back(arg);
        char sep = c.Peek();
        ++c.i;
        if (sep == ')') break;
      }
    }
    c.Blanks();
  }
  if (c.Peek() != ']') return false;
  ++c.i;
  return true;
}

}  // namespace

bool ParseDdeCommands(const std::string& text, std::vector<DdeCommand>* commands) {
  commands->clear();
  Cursor c{text};
  std::vector<DdeCommand> parsed;
  for (;;) {
    c.Blanks();
    if (c.End()) break;
    if (c.Peek() != '[') return false;
    DdeCommand command;
    if (!Command(c, &command)) return false;
    parsed.push_back(std::move(command));
  }
  if (parsed.empty()) return false;
  *commands = std::move(parsed);
  return true;
}
