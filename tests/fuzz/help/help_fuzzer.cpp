// Feeds arbitrary bytes to the help file reader and lays the topics out as the viewer does. The
// file read, written back and read again is the same file; every laid-out line fits its width
// (or is one character of a word too wide for any line), keeps the text's characters in their
// order, and the layout measures each character about once, however long the line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "user/dialog/static_text.h"
#include "help/help_file.h"

using w16::help::HelpFile;

namespace {

// The file in the reader's format: CR LF line ends keep a title or a text that ends in CR, and a
// blank before each text line keeps one that begins like a comment or a statement a text.
std::string Write(const HelpFile& file) {
  std::string out;
  if (!file.title.empty()) out += "#title " + file.title + "\r\n";
  for (const auto& topic : file.topics) {
    out += "#topic " + topic.title + "\r\n";
    for (const std::string& p : topic.paragraphs) out += " " + p + "\r\n\r\n";
  }
  return out;
}

bool Same(const HelpFile& a, const HelpFile& b) {
  if (a.title != b.title || a.topics.size() != b.topics.size()) return false;
  for (size_t i = 0; i < a.topics.size(); ++i)
    if (a.topics[i].title != b.topics[i].title || a.topics[i].paragraphs != b.topics[i].paragraphs) return false;
  return true;
}

// Whether a holds the characters of b in their order, but for blanks and line ends.
bool SameWithoutBlanks(const std::string& a, const std::string& b) {
  auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
  size_t i = 0, j = 0;
  for (;; ++i, ++j) {
    while (i < a.size() && blank(a[i])) ++i;
    while (j < b.size() && blank(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (a[i] != b[j]) return false;
  }
}

void Lay(const std::string& text, int width, uint8_t factor) {
  size_t measured = 0;
  auto charWidth = [&](unsigned char c) {
    ++measured;
    return static_cast<int>(c * factor % 13);  // zero widths too
  };
  std::vector<std::string> lines = w16::user::WrapText(text, width, charWidth);
  std::string joined;
  joined.reserve(text.size());
  for (const std::string& line : lines) {
    long sum = 0;
    for (unsigned char c : line) sum += c * factor % 13;
    if (sum > width && line.size() > 1) std::abort();
    if (line.find('\n') != std::string::npos) std::abort();
    joined += line;
  }
  if (!SameWithoutBlanks(joined, text)) std::abort();  // only blanks go, where lines break
  if (measured > 3 * text.size() + 2 * lines.size() + 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int width = static_cast<int8_t>(data[0]) * 2;  // narrow, wide and negative widths
  uint8_t factor = data[1];
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  HelpFile file = w16::help::ParseHelpFile(text);
  if (file.topics.empty()) std::abort();  // the index is always there
  for (const auto& topic : file.topics)
    for (const std::string& p : topic.paragraphs)
      if (p.empty() || p.find('\n') != std::string::npos || p.front() == ' ' || p.back() == ' ') std::abort();
  if (!Same(w16::help::ParseHelpFile(Write(file)), file)) std::abort();
  if (factor & 1) {  // as the viewer lays a topic out
    for (const auto& topic : file.topics) {
      Lay(topic.title, width, factor);
      for (const std::string& p : topic.paragraphs) Lay(p, width, factor);
    }
  } else {  // as a message box lays out its text, line ends and all
    Lay(text, width, factor);
  }
  return 0;
}
