// Profile files as lines: parsing, the lookups of GetPrivateProfileString and the edits of
// WritePrivateProfileString.
#include "profile_text.h"

#include "ansi_text.h"

namespace w16::kernel {
namespace {

// Turns INI text into a vector of classified lines, answers lookups by scanning it and edits it in
// place, so untouched lines keep their wording. Parse and Set build lines through Classify, which
// keeps a line's kind and name in step with its text. Lookups find the header first, then search
// up to the next header; the indexes they return hold only until a line is inserted or erased.
// Names match without regard to case, and the first match wins.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// A leading bracket makes a section even if the line holds an equals sign; a line with nothing
// before its equals sign stays Other.
ProfileText::Line ProfileText::Classify(std::string text) {
  Line line;
  std::string_view body = Trim(text);
  if (!body.empty() && body.front() == '[') {
    size_t close = body.find(']');
    line.kind = Kind::Section;
    // Without a closing bracket the rest of the line is the name. For "[abc]" close is 4 and
    // length 3; text after the bracket does not reach the name.
    size_t length = close == std::string_view::npos ? close : close - 1;
    line.name = std::string(Trim(body.substr(1, length)));
  } else if (!body.empty() && body.front() != ';') {
    size_t equals = body.find('=');
    std::string_view key = equals == std::string_view::npos ? "" : Trim(body.substr(0, equals));
    if (!key.empty()) {
      line.kind = Kind::Key;
      line.name = std::string(key);
    }
  }
  // The move comes last because body and key are views into text.
  line.text = std::move(text);
  return line;
}

ProfileText ProfileText::Parse(std::string_view bytes) {
  ProfileText profile;
  size_t end = bytes.find('\x1A');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  size_t i = 0;
  while (i < bytes.size()) {
    size_t j = bytes.find_first_of("\r\n", i);
    if (j == std::string_view::npos) j = bytes.size();
    std::string_view text = bytes.substr(i, j - i);
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    profile.lines_.push_back(Classify(std::string(text)));
    // CR LF counts as one ending: for "a\r\nb" j goes from 1 to 2 and the next line starts at 3.
    if (j < bytes.size() && bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n') ++j;
    i = j + 1;
  }
  return profile;
}

std::string ProfileText::Serialize() const {
  std::string out;
  for (const Line& line : lines_) out += line.text + "\r\n";
  return out;
}

int ProfileText::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && AnsiEqualNoCase(lines_[i].name, Trim(section))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int ProfileText::SectionEnd(int header) const {
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return static_cast<int>(i);
}

int ProfileText::FindKey(int header, std::string_view key) const {
  int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::Key && AnsiEqualNoCase(lines_[i].name, Trim(key))) return i;
  }
  return -1;
}

bool ProfileText::Find(std::string_view section, std::string_view key, std::string* value) const {
  int header = FindSection(section);
  int line = header < 0 ? -1 : FindKey(header, key);
  if (line < 0) return false;
  const std::string& text = lines_[line].text;
  // Classify makes a Key only of a line with an equals sign, so find succeeds; "a=b=c" gives
  // "b=c".
  std::string_view v = Trim(std::string_view(text).substr(text.find('=') + 1));
  // The length test keeps a lone quote, which is both front and back, as the value.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  *value = std::string(v);
  return true;
}

bool ProfileText::Keys(std::string_view section, std::vector<std::string>* keys) const {
  keys->clear();
  int header = FindSection(section);
  if (header < 0) return false;
  int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::Key) keys->push_back(lines_[i].name);
  }
  return true;
}

std::vector<std::string> ProfileText::Sections() const {
  std::vector<std::string> out;
  for (const Line& line : lines_) {
    if (line.kind == Kind::Section) out.push_back(line.name);
  }
  return out;
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  int header = FindSection(section);
  if (header < 0) {
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Classify(""));
    lines_.push_back(Classify(std::string("[").append(section).append("]")));
    lines_.push_back(Classify(std::string(key) + "=" + std::string(value)));
    return;
  }
  int line = FindKey(header, key);
  if (line >= 0) {
    // The key keeps the spelling the file gave it.
    lines_[line] = Classify(lines_[line].name + "=" + std::string(value));
    return;
  }
  // The new key follows the section's last key, or the header if there is none, so closing blanks
  // and comments stay behind it. Header 0, key 1 and blank 2 give an insertion at 2.
  int after = header;
  int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::Key) after = i;
  }
  lines_.insert(lines_.begin() + after + 1, Classify(std::string(key) + "=" + std::string(value)));
}

bool ProfileText::DeleteKey(std::string_view section, std::string_view key) {
  int header = FindSection(section);
  int line = header < 0 ? -1 : FindKey(header, key);
  if (line < 0) return false;
  lines_.erase(lines_.begin() + line);
  return true;
}

bool ProfileText::DeleteSection(std::string_view section) {
  int header = FindSection(section);
  if (header < 0) return false;
  // Comments and blank lines up to the next header go too; a later section of the same name stays.
  lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
  return true;
}

}  // namespace w16::kernel
