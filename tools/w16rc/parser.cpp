// A recursive-descent reader of the script's statements. Styles follow the resource compiler of
// the time: each control statement has its default styles, which a given style adds to and NOT
// takes from; every control is a visible child.
#include "parser.h"

#include <cctype>
#include <windows.h>

namespace rc {
namespace {

// Turns the flat token vector into a Script by recursive descent, evaluating numbers and styles as
// it reads them. Parse builds one Parser, whose Whole runs Statement until the end token;
// Statement reads a resource's name and type, then hands over to the reader for that type, which
// appends its result to script_. The readers share the cursor i_, which only moves forward, so
// each must leave it just past what it has read. A fault throws Error and the half-built script is
// lost; a resource that is merely left out adds a warning instead.
bool Is(const Token& t, const char* word) {
  // A String token never matches, so a quoted "END" in a menu or dialog stays text and closes no
  // block.
  if (t.kind != Token::Name && t.kind != Token::Punct) return false;
  if (t.text.size() != std::char_traits<char>::length(word)) return false;
  // Only the token's side is upper-cased: word must be given in capitals, and begin or Begin then
  // matches "BEGIN". The length test above keeps word[i] in range.
  for (size_t i = 0; i < t.text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(t.text[i])) != word[i]) return false;
  return true;
}

struct ControlKind {
  const char* word;
  const char* className;
  uint32_t style;
  bool hasText;
};
// Control tells an icon by its style being exactly SS_ICON, so the ICON row must stay without
// further bits and no other row may equal it: BS_AUTOCHECKBOX has the same value and differs here
// by WS_TABSTOP alone.
const ControlKind kControls[] = {
    {"LTEXT", "Static", SS_LEFT | WS_GROUP, true},
    {"RTEXT", "Static", SS_RIGHT | WS_GROUP, true},
    {"CTEXT", "Static", SS_CENTER | WS_GROUP, true},
    {"ICON", "Static", SS_ICON, true},
    {"PUSHBUTTON", "Button", BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"CHECKBOX", "Button", BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "Button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", "Button", BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", "Button", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"GROUPBOX", "Button", BS_GROUPBOX, true},
    {"EDITTEXT", "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", "ListBox", LBS_NOTIFY | WS_BORDER, false},
    {"COMBOBOX", "ComboBox", CBS_SIMPLE | WS_TABSTOP, false},
    {"SCROLLBAR", "ScrollBar", SBS_HORZ, false},
};

// The class keywords CONTROL takes instead of a quoted class name.
const char* const kClassWords[][2] = {{"BUTTON", "Button"},     {"EDIT", "Edit"},
                                      {"STATIC", "Static"},     {"LISTBOX", "ListBox"},
                                      {"SCROLLBAR", "ScrollBar"}, {"COMBOBOX", "ComboBox"}};

bool IsMemoryOption(const Token& t) {
  for (const char* w : {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE",
                        "IMPURE"})
    if (Is(t, w)) return true;
  return false;
}

// The words of the statements, which stand where a number was due only when one is missing.
bool IsKeyword(const Token& t) {
  for (const char* w : {"BEGIN", "END", "STYLE", "CAPTION", "FONT", "CLASS", "MENU", "MENUITEM",
                        "POPUP", "CONTROL"})
    if (Is(t, w)) return true;
  return false;
}

// One parse of one token list. It holds the tokens and the reader by reference, so both must
// outlive it, and Whole may be called once, since it moves the script out.
class Parser {
 public:
  // The end token borrows the last token's place, so that an error at the end of the input still
  // names a file and line. With no tokens the place is a default one.
  Parser(const std::vector<Token>& tokens, const IconFileReader& readIcon)
      : t_(tokens), readIcon_(readIcon) {
    end_.kind = Token::End;
    end_.at = tokens.empty() ? Place{} : tokens.back().at;
  }

  Script Whole() {
    while (Peek().kind != Token::End) Statement();
    return std::move(script_);
  }

 private:
  const Token& Peek(size_t ahead = 0) const {
    return i_ + ahead < t_.size() ? t_[i_ + ahead] : end_;
  }
  // The end token is not stepped over, so repeated calls keep returning it. The reference points
  // into t_ or at end_ and stays valid while the cursor moves on.
  const Token& Next() {
    const Token& t = Peek();
    if (t.kind != Token::End) ++i_;
    return t;
  }
  bool Take(const char* word) {
    if (Is(Peek(), word)) return ++i_, true;
    return false;
  }
  [[noreturn]] void Fail(const std::string& message) const { throw Error(Peek().at, message); }
  std::string Shown(const Token& t) const {
    return t.kind == Token::End ? "the end of the file" : "'" + t.text + "'";
  }
  // A missing comma is let pass, so "10 20" reads as two numbers. A comma is still needed before a
  // minus sign: "10 -5" is one expression and gives 5.
  void Comma() { Take(","); }
  void Begin() {
    if (!Take("BEGIN") && !Take("{")) Fail("expected BEGIN or '{', found " + Shown(Peek()));
  }
  // Consumes the closing word when it returns true, so the loops that test it need not. Throwing
  // at the end of the tokens is what stops those loops on an unclosed block.
  bool AtEnd() {
    if (Peek().kind == Token::End) Fail("BEGIN without END");
    return Take("END") || Take("}");
  }
  std::string String(const char* what) {
    if (Peek().kind != Token::String) Fail(std::string("expected ") + what + ", found " + Shown(Peek()));
    return Next().text;
  }

  // number := NUMBER | '(' expr ')' | '-' number | '~' number
  int64_t Primary() {
    Nested nested(*this);
    const Token& t = Next();
    if (t.kind == Token::Number) return t.value;
    if (Is(t, "(")) {
      int64_t v = Expression();
      if (!Take(")")) Fail("expected ')', found " + Shown(Peek()));
      return v;
    }
    if (Is(t, "-")) return static_cast<int64_t>(0 - static_cast<uint64_t>(Primary()));
    if (Is(t, "~")) return ~Primary();
    if (t.kind == Token::Name && !IsKeyword(t)) throw Error(t.at, "undefined name '" + t.text + "'");
    throw Error(t.at, "expected a number, found " + Shown(t));
  }
  // Terms joined by |, + and - (with the 64 bits wrapping); NOT x clears x's bits, as a style
  // says "all but". A control's style starts from its defaults (start).
  int64_t Expression(int64_t start = 0, bool startSet = false) {
    // Evaluated strictly left to right, without precedence: 1 | 1 + 1 is (1 | 1) + 1 = 2. While
    // first is set, the next term replaces v; with startSet it is clear from the outset, and the
    // first term is ORed into the defaults. An LTEXT starting from 0x50020000 with the style NOT
    // WS_GROUP | 2 goes to 0x50000000, then to 0x50000002.
    uint64_t v = static_cast<uint64_t>(start);
    bool first = !startSet;
    char op = '|';
    for (;;) {
      // NOT works on what has been gathered so far, whichever operator stood before it; terms to
      // its right can set the bits again.
      if (Take("NOT")) {
        v &= ~static_cast<uint64_t>(Primary());
      } else {
        uint64_t x = static_cast<uint64_t>(Primary());
        v = first ? x : op == '+' ? v + x : op == '-' ? v - x : v | x;
      }
      first = false;
      if (Take("|")) op = '|';
      else if (Take("+")) op = '+';
      else if (Take("-")) op = '-';
      else if (Is(Peek(), "NOT")) op = '|';
      else return static_cast<int64_t>(v);
    }
  }
  int Int() { return static_cast<int>(Expression()); }

  ResName Name() {
    const Token& t = Peek();
    ResName n;
    if (t.kind == Token::Name) n.name = Next().text;
    else if (t.kind == Token::String) n.name = Next().text;
    else n.number = static_cast<uint32_t>(Expression());
    return n;
  }
  // A name as the layer's templates refer to another resource: "#11" for a number.
  static std::string Reference(const ResName& n) {
    return n.name.empty() ? "#" + std::to_string(n.number) : n.name;
  }

  void Statement() {
    // STRINGTABLE comes first because it has no name before it; Name would otherwise take the word
    // as a resource's name.
    if (Take("STRINGTABLE")) return StringTable();
    Place at = Peek().at;
    ResName name = Name();
    const Token& type = Next();
    while (IsMemoryOption(Peek())) ++i_;
    if (Is(type, "MENU")) return Menu(name, at);
    if (Is(type, "DIALOG")) return Dialog(name, at);
    if (Is(type, "ICON")) return Icon(name, at);
    if (Is(type, "CURSOR")) return Cursor(name, at);
    if (Is(type, "ACCELERATORS")) return Accelerators(name, at);
    if (type.kind != Token::Name)
      throw Error(type.at, "expected a resource type after " + name.Shown() + ", found " + Shown(type));
    Skip(type, name);
  }

  // A resource the layer has no table for (BITMAP, RCDATA, a type of the program's own): its
  // file name or its block is passed over with a warning, so that the program still builds.
  void Skip(const Token& type, const ResName& name) {
    script_.warnings.push_back(type.at.file + ":" + std::to_string(type.at.line) +
                               ": warning: " + type.text + " resource " + name.Shown() +
                               " left out: the layer has no such resources");
    if (Is(Peek(), "BEGIN") || Is(Peek(), "{")) {
      // Counts openers and closers alike in both spellings: BEGIN { } END goes 1, 2, 1, 0 and
      // stops past the END. The opener itself is counted on the first pass, which is why the test
      // comes last.
      int depth = 0;
      do {
        if (Peek().kind == Token::End) Fail("BEGIN without END");
        if (Is(Peek(), "BEGIN") || Is(Peek(), "{")) ++depth;
        if (Is(Peek(), "END") || Is(Peek(), "}")) --depth;
        ++i_;
      } while (depth > 0);
      return;
    }
    // The file name has to be on the type's line; otherwise the next statement's first words would
    // be swallowed as one.
    if (Peek().kind == Token::End || Peek().at.line != type.at.line) Fail("expected a file name or BEGIN after " + type.text);
    FileName();
  }

  template <class List> void Unique(const List& list, const ResName& name, const Place& at,
                                    const char* kind) {
    for (const auto& r : list)
      if (r.name == name) throw Error(at, std::string(kind) + " " + name.Shown() + " defined twice");
  }

  void StringTable() {
    while (IsMemoryOption(Peek())) ++i_;
    Begin();
    while (!AtEnd()) {
      Place at = Peek().at;
      uint32_t id = static_cast<uint32_t>(Expression());
      Comma();
      std::string text = String("the string of a STRINGTABLE entry");
      // All string tables fill one list, so an id must be unique across the whole script, not just
      // in its block.
      for (const StringResource& s : script_.strings)
        if (s.id == id) throw Error(at, "string " + std::to_string(id) + " defined twice");
      script_.strings.push_back({id, text});
    }
  }

  uint32_t MenuOptions() {
    uint32_t flags = 0;
    for (;;) {
      Comma();
      if (Take("CHECKED")) flags |= MF_CHECKED;
      else if (Take("GRAYED")) flags |= MF_GRAYED;
      else if (Take("INACTIVE")) flags |= MF_DISABLED;
      else if (Take("MENUBARBREAK")) flags |= MF_MENUBARBREAK;
      else if (Take("MENUBREAK")) flags |= MF_MENUBREAK;
      else if (Take("HELP")) flags |= MF_HELP;
      else return flags;
    }
  }
  std::vector<MenuEntry> MenuItems(bool topLevel) {
    Nested nested(*this);
    std::vector<MenuEntry> items;
    Begin();
    while (!AtEnd()) {
      MenuEntry e;
      if (Take("MENUITEM")) {
        if (Take("SEPARATOR")) {
          e.separator = true;
        } else {
          e.text = String("the text of a MENUITEM");
          Comma();
          e.id = static_cast<uint32_t>(Expression());
          e.flags = MenuOptions();
        }
      } else if (Take("POPUP")) {
        e.text = String("the text of a POPUP");
        e.flags = MenuOptions() | MF_POPUP;
        e.items = MenuItems(false);
      } else {
        Fail("expected MENUITEM, POPUP or END, found " + Shown(Peek()));
      }
      RightAligned(e, topLevel);
      items.push_back(std::move(e));
    }
    return items;
  }
  // "\a" (read as 8) right-aligns what follows it: on the menu bar, an item it starts goes to
  // the right end, as MF_HELP puts it; in a pop-up, the text after it is the accelerator column
  // that "\t" starts.
  static void RightAligned(MenuEntry& e, bool topLevel) {
    // The mark is erased here first, or the loop below would turn it into a tab. "\aHelp" on the
    // bar becomes "Help" with MF_HELP; "Open\aF3" in a pop-up becomes "Open", a tab and "F3".
    if (topLevel && !e.text.empty() && e.text[0] == '\b') {
      e.text.erase(0, 1);
      e.flags |= MF_HELP;
    }
    for (char& c : e.text)
      if (c == '\b') c = '\t';
  }
  void Menu(const ResName& name, const Place& at) {
    Unique(script_.menus, name, at, "menu");
    MenuResource m{name, MenuItems(true)};
    script_.menus.push_back(std::move(m));
  }

  void Dialog(const ResName& name, const Place& at) {
    Unique(script_.dialogs, name, at, "dialog");
    DialogResource d;
    d.name = name;
    // The comma operator fixes the order of the reads, left to right, which arguments of one call
    // would not.
    d.x = Int(), Comma(), d.y = Int(), Comma(), d.cx = Int(), Comma(), d.cy = Int();
    bool styled = false;
    // extra holds the bits that CAPTION and FONT imply, apart from style, so that a STYLE coming
    // after them does not wipe them out.
    uint32_t style = 0, extra = 0;
    for (;;) {
      if (Take("STYLE")) {
        style = static_cast<uint32_t>(Expression());
        styled = true;
      } else if (Take("CAPTION")) {
        d.caption = String("the text of CAPTION");
        extra |= WS_CAPTION;
      } else if (Take("FONT")) {
        d.pointSize = Int();
        Comma();
        d.fontName = String("the font name of FONT");
        extra |= DS_SETFONT;
      } else if (Take("CLASS")) {
        d.className = String("the class name of CLASS");
      } else if (Take("MENU")) {
        d.menu = Reference(Name());
      } else {
        break;
      }
    }
    // STYLE replaces the default style whole. Without it, a dialog with CAPTION and FONT gets
    // 0x80880000 | 0x00C00000 | 0x40 = 0x80C80040.
    d.style = (styled ? style : WS_POPUP | WS_BORDER | WS_SYSMENU) | extra;
    Begin();
    while (!AtEnd()) d.controls.push_back(Control());
    script_.dialogs.push_back(std::move(d));
  }

  ControlResource Control() {
    ControlResource c;
    if (Take("CONTROL")) {
      c.text = ControlText();
      Comma();
      c.id = Int();
      Comma();
      c.className = ClassName();
      Comma();
      c.style = static_cast<uint32_t>(Expression()) | WS_CHILD | WS_VISIBLE;
      Comma();
      Rect(c);
      return c;
    }
    for (const ControlKind& k : kControls) {
      if (!Take(k.word)) continue;
      c.className = k.className;
      if (k.hasText) c.text = ControlText(), Comma();
      c.id = Int();
      Comma();
      bool isIcon = k.style == SS_ICON;
      c.x = Int(), Comma(), c.y = Int();
      if (!isIcon || Is(Peek(), ",")) {  // an icon's size is optional: it is the icon's
        Comma(), c.cx = Int(), Comma(), c.cy = Int();
      }
      // The defaults go in before the script's style is read, so NOT WS_VISIBLE there clears the
      // bit and the control starts hidden.
      uint32_t style = k.style | WS_CHILD | WS_VISIBLE;
      // This comma is not optional, as it alone tells that a style follows.
      if (Take(",")) style = static_cast<uint32_t>(Expression(style, true));
      c.style = style;
      return c;
    }
    Fail("expected a control statement or END, found " + Shown(Peek()));
  }
  std::string ControlText() {
    if (Peek().kind == Token::String) return Next().text;
    if (Peek().kind == Token::Name) return Next().text;  // an icon's name
    return "#" + std::to_string(Expression());
  }
  std::string ClassName() {
    if (Peek().kind == Token::String) return Next().text;
    for (const auto& w : kClassWords)
      if (Take(w[0])) return w[1];
    Fail("expected a class name, found " + Shown(Peek()));
  }
  void Rect(ControlResource& c) {
    c.x = Int(), Comma(), c.y = Int(), Comma(), c.cx = Int(), Comma(), c.cy = Int();
  }

  // A file name, quoted or as it stands on the line (menu.ico).
  std::string FileName() {
    if (Peek().kind == Token::String) return Next().text;
    if (Peek().kind == Token::End) Fail("expected a file name");
    // The file is compared as well as the line, since after an include the next token may have the
    // same line number in another file. The pieces are joined without blanks: menu, . and ico give
    // menu.ico.
    int line = Peek().at.line;
    std::string file = Peek().at.file, name;
    while (Peek().kind != Token::End && Peek().at.line == line && Peek().at.file == file)
      name += Next().text;
    return name;
  }
  std::vector<IconImage> IconImages(const Place& at, const char* kind) {
    std::string file = FileName(), bytes, why;
    if (!readIcon_(file, at, bytes)) throw Error(at, std::string("cannot open the ") + kind + " file \"" + file + "\"");
    std::vector<IconImage> images = ReadIconFile(bytes, &why);
    if (images.empty()) throw Error(at, "\"" + file + "\": " + why);
    return images;
  }
  void Icon(const ResName& name, const Place& at) {
    Unique(script_.icons, name, at, "icon");
    script_.icons.push_back({name, IconImages(at, "icon")});
  }
  void Cursor(const ResName& name, const Place& at) {
    IconImages(at, "cursor");
    script_.warnings.push_back(at.file + ":" + std::to_string(at.line) + ": warning: cursor " +
                               name.Shown() + " is read, but the layer shows its system cursors only");
  }

  void Accelerators(const ResName& name, const Place& at) {
    Unique(script_.accelerators, name, at, "accelerator table");
    AccelResource table{name, {}};
    Begin();
    while (!AtEnd()) {
      Place here = Peek().at;
      AccelEntry e;
      bool control = false, character = Peek().kind == Token::String;
      if (character) {
        std::string key = Next().text;
        // A caret and one character make a control character: "^c" is raised to C, 67, less 64 for
        // '@', which gives 3. The range '@' to '_' yields 0 to 31. A lone "^" has length 1 and is
        // the caret key itself.
        if (key.size() == 2 && key[0] == '^') {
          char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[1])));
          if (c < '@' || c > '_') throw Error(here, "\"^" + key.substr(1) + "\" is no control character");
          e.key = static_cast<uint16_t>(c - '@');
          control = true;
        } else if (key.size() == 1) {
          e.key = static_cast<unsigned char>(key[0]);
        } else {
          throw Error(here, "an accelerator's key is one character or \"^\" and a letter");
        }
      } else {
        e.key = static_cast<uint16_t>(Expression());
      }
      Comma();
      e.cmd = static_cast<uint16_t>(Expression());
      bool ascii = false;
      for (;;) {
        Comma();
        if (Take("VIRTKEY")) e.flags |= FVIRTKEY;
        else if (Take("ASCII")) ascii = true;
        else if (Take("NOINVERT")) e.flags |= FNOINVERT;
        else if (Take("SHIFT")) e.flags |= FSHIFT;
        else if (Take("CONTROL")) e.flags |= FCONTROL;
        else if (Take("ALT")) e.flags |= FALT;
        else break;
      }
      // The tests wait until all options are read, because VIRTKEY may come after the options it
      // decides about. ALT is allowed with either kind of key.
      if (ascii && (e.flags & FVIRTKEY)) throw Error(here, "an accelerator is ASCII or VIRTKEY, not both");
      if (control && (e.flags & FVIRTKEY)) throw Error(here, "a \"^\" key is a character: it takes no VIRTKEY");
      // A letter as a virtual key is its key, whichever case the script gives.
      if (character && (e.flags & FVIRTKEY) && e.key >= 'a' && e.key <= 'z') e.key = static_cast<uint16_t>(e.key - 'a' + 'A');
      if (!(e.flags & FVIRTKEY) && (e.flags & (FSHIFT | FCONTROL)))
        throw Error(here, "SHIFT and CONTROL apply to VIRTKEY accelerators only");
      table.entries.push_back(e);
    }
    script_.accelerators.push_back(std::move(table));
  }

  // A bound on nesting (pop-ups, parentheses), so that no script runs the stack out.
  struct Nested {
    // If this throws, the destructor does not run and depth_ stays raised; that does no harm,
    // since the error leaves the parser for good.
    explicit Nested(Parser& p) : parser(p) {
      if (++parser.depth_ > kMaxNesting) parser.Fail("nested too deeply");
    }
    ~Nested() { --parser.depth_; }
    Parser& parser;
  };
  static constexpr int kMaxNesting = 200;

  const std::vector<Token>& t_;
  const IconFileReader& readIcon_;
  int depth_ = 0;
  Token end_;
  size_t i_ = 0;
  Script script_;
};

}  // namespace

Script Parse(const std::vector<Token>& tokens, const IconFileReader& readIcon) {
  return Parser(tokens, readIcon).Whole();
}

}  // namespace rc
