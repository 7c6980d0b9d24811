// The text of a profile (.INI) file as its lines, with Windows' reading rules, and the edits of
// WritePrivateProfileString that keep every other line (comments, blank lines, order) as it was.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace w16::kernel {

class ProfileText {
 public:
  // Reads as far as the text makes sense: a Ctrl-Z ends it, a NUL ends its line, CR LF, LF and
  // CR all end lines, and lines that are neither a section, a key nor a comment are kept but
  // mean nothing.
  static ProfileText Parse(std::string_view bytes);
  std::string Serialize() const;  // CR LF after every line

  // The value of the first such key in the first such section, blanks trimmed and one pair of
  // enclosing quotes removed; false when there is none.
  bool Find(std::string_view section, std::string_view key, std::string* value) const;
  bool Keys(std::string_view section, std::vector<std::string>* keys) const;
  std::vector<std::string> Sections() const;

  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);  // true when one was there
  bool DeleteSection(std::string_view section);

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string text;
    Kind kind = Kind::Other;
    std::string name;  // the section's or the key's name, trimmed
  };
  static Line Classify(std::string text);
  int FindSection(std::string_view section) const;  // the header's index, or -1
  int SectionEnd(int header) const;  // the index of the next header, or the line count
  int FindKey(int header, std::string_view key) const;

  std::vector<Line> lines_;
};

}  // namespace w16::kernel
