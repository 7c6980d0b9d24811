// Preprocessing: the file's comments become spaces (keeping its lines), then each line is a
// directive or tokens with the macros expanded.
#include "preprocessor.h"

#include <algorithm>
#include <cctype>

namespace rc {
namespace {

// Turns a script and the files it includes into one token list. Run starts RunFile, which strips
// comments, joins continued lines and then either obeys a line as a directive or lexes it and
// expands its macros into out_; an include calls RunFile again, one level deeper. The macros, the
// stack of open conditions and the output are shared by all these levels, so a name defined in an
// included file holds after it. Evaluate works out an #if with IfExpression. Macros given by
// Define have to be set before Run, which does not clear them.
constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxNesting = 200;  // of parentheses and unary operators in #if
constexpr size_t kMaxExpansion = 1 << 16;  // tokens a line's macros may expand to

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Comments out, strings kept whole; newlines stay so that lines keep their numbers.
std::string WithoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      size_t j = i + 1;
      // The scan stops at a newline, so an unclosed quote cannot swallow the lines after it.
      while (j < text.size() && text[j] != '\n') {
        // In "a""b" the second quote is followed by another and does not end the string; the two
        // are stepped over together. A backslash takes the next character with it, so \" does not
        // end it either.
        if (text[j] == c && !(c == '"' && j + 1 < text.size() && text[j + 1] == '"')) break;
        if (text[j] == c) ++j;  // "" inside a string
        else if (text[j] == '\\' && j + 1 < text.size() && text[j + 1] != '\n') ++j;
        ++j;
      }
      j = std::min(j + 1, text.size());
      out.append(text, i, j - i);
      i = j;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i += 2;
      while (i < text.size() && !(text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/')) {
        if (text[i] == '\n') out += '\n';
        ++i;
      }
      i = std::min(i + 2, text.size());
      out += ' ';
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\f\v");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\f\v");
  return s.substr(b, e - b + 1);
}

// "RCINCLUDE file": the statements of another script (a dialog editor's .DLG) in its place.
bool IsRcInclude(const std::string& line) {
  if (line.size() < 10 || !std::isspace(static_cast<unsigned char>(line[9]))) return false;
  for (size_t i = 0; i < 9; ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != "RCINCLUDE"[i]) return false;
  return true;
}

// Says whether an #include of the path yields directives alone, so that C declarations in a header
// do not reach the parser as statements. The dot may belong to a directory: "a.b/c" gives "b/c",
// which matches nothing.
bool DirectivesOnly(const std::string& path) {
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "h" || ext == "c";
}

std::string DirOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The escapes of a string: \t, \n, \a (the right-aligning mark of a menu text), \\, \", octal
// and \x; "" is a quote.
char Escape(const std::string& s, size_t& i) {
  // i comes in on the character after the backslash and goes out past the escape.
  char c = s[i++];
  switch (c) {
    case 't': return '\t';
    case 'n': return '\n';
    case 'r': return '\r';
    case 'a': return '\b';
    case 'b': return '\b';
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
      int v = c - '0';
      // At most three octal digits in all: \1012 is 'A' (1 * 64 + 0 * 8 + 1 = 65) and then a plain
      // 2.
      for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + s[i++] - '0';
      return static_cast<char>(v);
    }
    case 'x': {
      int v = 0;
      while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
        char d = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i++])));
        v = v * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : d - 'a' + 10);
      }
      return static_cast<char>(v);
    }
    default: return c;
  }
}

// The precedence of C's binary operators as #if takes them; 0 for none.
int Precedence(const std::string& op) {
  static const std::map<std::string, int> table = {
      {"||", 1}, {"&&", 2}, {"|", 3}, {"^", 4}, {"&", 5}, {"==", 6}, {"!=", 6}, {"<", 7},
      {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8}, {">>", 8}, {"+", 9}, {"-", 9}, {"*", 10},
      {"/", 10}, {"%", 10}};
  auto it = table.find(op);
  return it == table.end() ? 0 : it->second;
}

// Evaluates #if by precedence climbing, straight from the tokens and without a tree. The tokens
// are held by reference and must outlive it.
class IfExpression {
 public:
  IfExpression(const std::vector<Token>& tokens, const Place& at) : t_(tokens), at_(at) {}
  int64_t Whole() {
    int64_t v = Binary(1);
    if (i_ != t_.size()) throw Error(at_, "unexpected '" + t_[i_].text + "' in #if");
    return v;
  }

 private:
  const Token* Peek() const { return i_ < t_.size() ? &t_[i_] : nullptr; }
  bool TakePunct(const char* p) {
    if (Peek() && Peek()->kind == Token::Punct && Peek()->text == p) return ++i_, true;
    return false;
  }
  int64_t Unary() {
    const Token* t = Peek();
    if (!t) throw Error(at_, "#if expression ends too soon");
    if (++depth_ > kMaxNesting) throw Error(at_, "#if expression nested too deeply");
    int64_t v = UnaryBody();
    --depth_;
    return v;
  }
  int64_t UnaryBody() {
    const Token* t = Peek();
    if (TakePunct("!")) return !Unary();
    if (TakePunct("-")) return Wrap(0 - U(Unary()));
    if (TakePunct("~")) return ~Unary();
    if (TakePunct("+")) return Unary();
    if (TakePunct("(")) {
      int64_t v = Binary(1);
      if (!TakePunct(")")) throw Error(at_, "missing ')' in #if");
      return v;
    }
    ++i_;
    if (t->kind == Token::Number) return t->value;
    if (t->kind == Token::Name) return 0;  // a name no macro defines is 0, as in C
    throw Error(at_, "unexpected '" + t->text + "' in #if");
  }
  // Takes operators of at least minPrecedence. Asking for p + 1 on the right makes equal ones
  // group to the left: in 10 - 4 - 3 the right side stops at the second minus, giving 6 and then
  // 3. In 2 + 3 * 4 the right side takes the product, 12, before the sum.
  int64_t Binary(int minPrecedence) {
    int64_t left = Unary();
    for (;;) {
      const Token* t = Peek();
      // The conditional binds loosest, so only a call for the lowest level takes it: in 1 || 0 ? 2
      // : 3 the right side of || leaves the question mark to its caller, and the result is 2.
      if (t && t->kind == Token::Punct && t->text == "?" && minPrecedence <= 1) {
        ++i_;
        int64_t a = Binary(1);
        if (!TakePunct(":")) throw Error(at_, "missing ':' in #if");
        int64_t b = Binary(1);
        left = left ? a : b;
        continue;
      }
      int p = t && t->kind == Token::Punct ? Precedence(t->text) : 0;
      if (p == 0 || p < minPrecedence) return left;
      std::string op = t->text;
      ++i_;
      int64_t right = Binary(p + 1);
      if ((op == "/" || op == "%") && right == 0) throw Error(at_, "division by zero in #if");
      if (op == "||") left = left || right;
      else if (op == "&&") left = left && right;
      else if (op == "|") left |= right;
      else if (op == "^") left ^= right;
      else if (op == "&") left &= right;
      else if (op == "==") left = left == right;
      else if (op == "!=") left = left != right;
      else if (op == "<") left = left < right;
      else if (op == ">") left = left > right;
      else if (op == "<=") left = left <= right;
      else if (op == ">=") left = left >= right;
      else if (op == "<<") left = right >= 0 && right < 63 ? Wrap(U(left) << right) : 0;
      else if (op == ">>") left = right >= 0 && right < 63 ? left >> right : 0;
      else if (op == "+") left = Wrap(U(left) + U(right));
      else if (op == "-") left = Wrap(U(left) - U(right));
      else if (op == "*") left = Wrap(U(left) * U(right));
      else if (right == -1) left = op == "/" ? Wrap(0 - U(left)) : 0;  // no overflow of the least
      else if (op == "/") left /= right;
      else left %= right;
    }
  }

  // Arithmetic wraps as the compiler's 64 bits do, rather than overflowing.
  static uint64_t U(int64_t v) { return static_cast<uint64_t>(v); }
  static int64_t Wrap(uint64_t v) { return static_cast<int64_t>(v); }

  const std::vector<Token>& t_;
  Place at_;
  size_t i_ = 0;
  int depth_ = 0;
};

}  // namespace

Preprocessor::Preprocessor(FileReader reader, std::vector<std::string> includeDirs)
    : reader_(std::move(reader)), includeDirs_(std::move(includeDirs)) {}

// The token gets no place, as Expand gives each body token the place of its use. A second call for
// a name replaces the first.
void Preprocessor::Define(const std::string& name, int64_t value) {
  Token t;
  t.kind = Token::Number;
  t.value = value;
  t.text = std::to_string(value);
  macros_[name] = Macro{{t}, false};
}

// Starts afresh in output and conditions but keeps the macros, those of an earlier run included.
std::vector<Token> Preprocessor::Run(const std::string& path) {
  out_.clear();
  conditions_.clear();
  RunFile(path, Place{path, 0}, false, 0);
  return out_;
}

// Looks beside the including file first, then in the include directories in their order; an
// absolute path is tried alone. The reader is called just to see whether the file opens: RunFile
// reads it again.
std::string Preprocessor::Find(const std::string& name, const std::string& from,
                               const Place& at) const {
  std::string contents;
  std::vector<std::string> candidates;
  if (!name.empty() && name[0] == '/') candidates.push_back(name);
  else {
    candidates.push_back(DirOf(from) + name);
    for (const std::string& dir : includeDirs_) candidates.push_back(dir + "/" + name);
  }
  for (const std::string& c : candidates)
    if (reader_(c, contents)) return c;
  throw Error(at, "cannot open the included file \"" + name + "\"");
}

void Preprocessor::RunFile(const std::string& path, const Place& from, bool directivesOnly,
                           int depth) {
  // The script itself is depth 0, so 32 levels of include are allowed; a file that includes itself
  // without end stops here.
  if (depth > kMaxIncludeDepth) throw Error(from, "#include nested too deeply");
  std::string raw;
  if (!reader_(path, raw)) throw Error(from, "cannot open \"" + path + "\"");
  filesRead_.push_back(path);
  std::string text = WithoutComments(raw);
  // The stack is shared with the including files, so this file's own #ifs are those above the
  // height at its start; they must be closed by its end.
  size_t conditionsAtStart = conditions_.size();
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    // One logical line: a backslash at the end joins the next.
    std::string line;
    int first = lineNo + 1;
    for (;;) {
      size_t nl = text.find('\n', pos);
      std::string part = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      pos = nl == std::string::npos ? text.size() : nl + 1;
      ++lineNo;
      // The carriage return goes first, or it would hide the backslash before it.
      if (!part.empty() && part.back() == '\r') part.pop_back();
      if (!part.empty() && part.back() == '\\' && pos < text.size()) {
        part.pop_back();
        line += part;
        continue;
      }
      line += part;
      break;
    }
    Place at{path, first};
    std::string trimmed = Trim(line);
    if (!trimmed.empty() && trimmed[0] == '#') {
      // Called in skipped regions too, since #else and #endif there must still be matched;
      // Directive sorts out the rest.
      Directive(Trim(trimmed.substr(1)), at, path, depth);
    } else if (Taking() && !directivesOnly && IsRcInclude(trimmed)) {
      std::string name = Trim(trimmed.substr(9));
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
      if (name.empty()) throw Error(at, "RCINCLUDE needs a file name");
      std::string file = Find(name, path, at);
      RunFile(file, at, false, depth + 1);
    } else if (Taking() && !directivesOnly && !trimmed.empty()) {
      std::vector<std::string> active;
      // Only lines in force get this far, so a bad token in a skipped region raises no error.
      Expand(Lex(line, at), out_, active);
    }
  }
  if (conditions_.size() != conditionsAtStart)
    throw Error(Place{path, lineNo}, "#if without #endif");
}

std::vector<Token> Preprocessor::Lex(const std::string& s, const Place& at) const {
  std::vector<Token> tokens;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    Token t;
    t.at = at;
    if (IsNameStart(c)) {
      size_t j = i;
      while (j < s.size() && IsNameChar(s[j])) ++j;
      t.kind = Token::Name;
      t.text = s.substr(i, j - i);
      i = j;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      int base = 10;
      // A leading 0 alone means octal, so 010 is 8 and 0 itself is an octal zero.
      if (c == '0' && j + 1 < s.size() && (s[j + 1] == 'x' || s[j + 1] == 'X')) base = 16, j += 2;
      else if (c == '0') base = 8;
      uint64_t v = 0;
      size_t digits = j;
      // Hex digits are collected in every base and then held against it, so 09 and 12AB are
      // refused instead of splitting into two tokens.
      for (; j < s.size() && std::isxdigit(static_cast<unsigned char>(s[j])); ++j) {
        int d = std::isdigit(static_cast<unsigned char>(s[j]))
                    ? s[j] - '0'
                    : std::tolower(static_cast<unsigned char>(s[j])) - 'a' + 10;
        if (d >= base) throw Error(at, "bad digit in the number '" + s.substr(i, j - i + 1) + "'");
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
      }
      if (base == 16 && j == digits) throw Error(at, "a hexadecimal number needs digits");
      while (j < s.size() && (s[j] == 'L' || s[j] == 'l' || s[j] == 'U' || s[j] == 'u')) ++j;
      if (j < s.size() && IsNameChar(s[j]))
        throw Error(at, "bad number '" + s.substr(i, j - i + 1) + "'");
      t.kind = Token::Number;
      t.value = static_cast<int64_t>(v);
      // The text keeps the spelling, prefix and suffix included, because the parser rebuilds
      // unquoted file names from it.
      t.text = s.substr(i, j - i);
      i = j;
    } else if (c == '"') {
      size_t j = i + 1;
      std::string value;
      for (;;) {
        if (j >= s.size()) throw Error(at, "string not closed on its line");
        if (s[j] == '"') {
          if (j + 1 < s.size() && s[j + 1] == '"') {
            value += '"';
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        if (s[j] == '\\' && j + 1 < s.size()) {
          ++j;
          value += Escape(s, j);
          continue;
        }
        value += s[j++];
      }
      t.kind = Token::String;
      t.text = value;
      i = j;
    } else if (c == '\'') {
      size_t j = i + 1;
      if (j >= s.size()) throw Error(at, "character constant not closed");
      char v = s[j] == '\\' ? (++j, Escape(s, j)) : s[j++];
      if (j >= s.size() || s[j] != '\'') throw Error(at, "character constant not closed");
      t.kind = Token::Number;
      t.value = static_cast<unsigned char>(v);
      t.text = s.substr(i, j + 1 - i);
      i = j + 1;
    } else {
      static const char* const kTwo[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>", "##"};
      t.kind = Token::Punct;
      t.text = std::string(1, c);
      // A two-character operator wins over its first character, so <= does not become < and =.
      for (const char* two : kTwo)
        if (s.compare(i, 2, two) == 0) t.text = two;
      i += t.text.size();
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

// Expands depth first, appending to out. active holds the names being expanded, and one of them
// met again is passed on as it stands: with A defined as B and B as A, A gives B, which gives A,
// and there it stops. Function-like macros are not expanded; their names pass through.
void Preprocessor::Expand(const std::vector<Token>& in, std::vector<Token>& out,
                          std::vector<std::string>& active) const {
  for (size_t i = 0; i < in.size(); ++i) {
    const Token& t = in[i];
    auto it = t.kind == Token::Name ? macros_.find(t.text) : macros_.end();
    bool recursive = std::find(active.begin(), active.end(), t.text) != active.end();
    if (it == macros_.end() || it->second.functionLike || recursive) {
      out.push_back(t);
      continue;
    }
    if (out.size() + it->second.body.size() > kMaxExpansion)
      throw Error(t.at, "the macros of this line expand too far");
    std::vector<Token> body = it->second.body;
    for (Token& b : body) b.at = t.at;  // an error in a macro's use points at the use
    active.push_back(t.text);
    Expand(body, out, active);
    active.pop_back();
  }
}

int64_t Preprocessor::Evaluate(std::vector<Token> tokens, const Place& at) const {
  // "defined NAME" and "defined(NAME)" first: their names are not expanded.
  std::vector<Token> resolved;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Token::Name || tokens[i].text != "defined") {
      resolved.push_back(tokens[i]);
      continue;
    }
    bool paren = i + 1 < tokens.size() && tokens[i + 1].text == "(";
    size_t n = i + (paren ? 2 : 1);
    if (n >= tokens.size() || tokens[n].kind != Token::Name)
      throw Error(at, "'defined' needs a name");
    if (paren && (n + 1 >= tokens.size() || tokens[n + 1].text != ")"))
      throw Error(at, "missing ')' after 'defined('");
    Token v;
    v.kind = Token::Number;
    v.value = macros_.count(tokens[n].text) ? 1 : 0;
    v.text = std::to_string(v.value);
    v.at = at;
    resolved.push_back(v);
    // Left on the last token used, as the loop adds one: for defined ( X ) from 0, n is 2 and i
    // becomes 3.
    i = n + (paren ? 1 : 0);
  }
  std::vector<Token> expanded;
  std::vector<std::string> active;
  Expand(resolved, expanded, active);
  // Also reached when a macro expands to nothing, as with #define A and then #if A.
  if (expanded.empty()) throw Error(at, "#if without an expression");
  return IfExpression(expanded, at).Whole();
}

void Preprocessor::Directive(const std::string& line, const Place& at, const std::string& path,
                             int depth) {
  size_t n = 0;
  while (n < line.size() && IsNameChar(line[n])) ++n;
  std::string name = line.substr(0, n);
  std::string rest = Trim(line.substr(n));

  if (name == "if" || name == "ifdef" || name == "ifndef") {
    bool outer = Taking();
    bool yes = false;
    // Inside a skipped region the expression is not evaluated, but the condition is still pushed
    // so that its #endif finds it.
    if (outer) {
      if (name == "if") {
        yes = Evaluate(Lex(rest, at), at) != 0;
      } else {
        std::vector<Token> t = Lex(rest, at);
        if (t.empty() || t[0].kind != Token::Name) throw Error(at, "#" + name + " needs a name");
        yes = macros_.count(t[0].text) == (name == "ifdef" ? 1u : 0u);
      }
    }
    conditions_.push_back(Condition{outer && yes, outer && yes, outer});
    return;
  }
  if (name == "elif" || name == "else" || name == "endif") {
    if (conditions_.empty()) throw Error(at, "#" + name + " without #if");
    Condition& c = conditions_.back();
    if (name == "endif") {
      conditions_.pop_back();
    } else if (name == "else") {
      c.taking = c.outerTaking && !c.taken;
      c.taken = true;
    } else {
      // The order matters: once a branch has been taken, or the surroundings are skipped, the
      // expression is not evaluated and cannot raise an error.
      bool yes = c.outerTaking && !c.taken && Evaluate(Lex(rest, at), at) != 0;
      c.taking = yes;
      c.taken = c.taken || yes;
    }
    return;
  }
  // From here on a skipped region is silent: no includes, no definitions, and neither #error nor
  // an unknown directive stops the run.
  if (!Taking()) return;
  if (name == "include") {
    if (rest.size() >= 2 && rest.front() == '<' && rest.back() == '>') return;  // the layer's
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
      throw Error(at, "#include needs \"file\" or <file>");
    std::string file = Find(rest.substr(1, rest.size() - 2), path, at);
    // What the file defines stays in macros_ after it; its other lines are dropped if it is a .h
    // or .c.
    RunFile(file, at, DirectivesOnly(file), depth + 1);
    return;
  }
  if (name == "define") {
    size_t m = 0;
    while (m < rest.size() && IsNameChar(rest[m])) ++m;
    if (m == 0 || !IsNameStart(rest[0])) throw Error(at, "#define needs a name");
    Macro macro;
    // The parenthesis must touch the name: #define A(x) is function-like, while #define A (1) is a
    // plain macro with three tokens.
    macro.functionLike = m < rest.size() && rest[m] == '(';
    // A function-like body is not lexed, so tokens this lexer refuses do no harm there.
    if (!macro.functionLike) macro.body = Lex(rest.substr(m), at);
    macros_[rest.substr(0, m)] = std::move(macro);
    return;
  }
  if (name == "undef") {
    std::vector<Token> t = Lex(rest, at);
    if (t.empty() || t[0].kind != Token::Name) throw Error(at, "#undef needs a name");
    macros_.erase(t[0].text);
    return;
  }
  if (name == "error") throw Error(at, "#error " + rest);
  if (name == "pragma" || name.empty() || name == "line") return;
  throw Error(at, "unknown directive #" + name);
}

}  // namespace rc
