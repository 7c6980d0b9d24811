// The help file format of the layer: plain Windows-1252 text, one statement or text line per line.
//
//   ; a comment                   ignored
//   #title Veltamo Help           the caption of the help window (optional, once)
//   #topic Printing a month       starts a topic with that title
//   text lines                    consecutive lines form one paragraph, joined by a space;
//                                 a blank line ends the paragraph
//
// The first topic is the index (HELP_INDEX and HELP_CONTENTS show it); the viewer lists every
// other topic's title below the index text as a link. HELP_CONTEXT n shows topic n (the index is
// 0), HELP_KEY shows the first topic whose title begins with the key, without case. Text before
// the first "#topic" belongs to an index topic titled "Contents". Lines end with LF or CR LF.
#include "help/help_file.h"

namespace w16::help {
namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool Statement(const std::string& line, const char* word, std::string* rest) {
  std::string w = word;
  if (line.compare(0, w.size(), w) != 0) return false;
  if (line.size() > w.size() && line[w.size()] != ' ' && line[w.size()] != '\t') return false;
  *rest = Trim(line.substr(w.size()));
  return true;
}

}  // namespace

HelpFile ParseHelpFile(const std::string& text) {
  HelpFile file;
  std::string paragraph;
  auto topic = [&]() -> HelpTopic& {
    if (file.topics.empty()) file.topics.push_back(HelpTopic{"Contents", {}});
    return file.topics.back();
  };
  auto endParagraph = [&] {
    if (!paragraph.empty()) topic().paragraphs.push_back(paragraph);
    paragraph.clear();
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string rest;
    if (!line.empty() && line[0] == ';') {
      // comment
    } else if (Statement(line, "#title", &rest)) {
      file.title = rest;
    } else if (Statement(line, "#topic", &rest)) {
      endParagraph();
      file.topics.push_back(HelpTopic{rest, {}});
    } else if (Trim(line).empty()) {
      endParagraph();
    } else {
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += Trim(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  endParagraph();
  topic();  // even an empty file has an index to show
  return file;
}

}  // namespace w16::help
