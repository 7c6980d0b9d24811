// A help file of the layer's own text format (described in help_file.cpp): a title and topics,
// each with a title and paragraphs; the first topic is the index.
#pragma once
#include <string>
#include <vector>

namespace w16::help {

struct HelpTopic {
  std::string title;
  std::vector<std::string> paragraphs;
};

struct HelpFile {
  std::string title;  // the viewer's caption; empty: "Help - FILE.HLP"
  std::vector<HelpTopic> topics;  // topics[0] is the index
};

// Parses the text; a file with no topic gets an index topic holding its paragraphs.
HelpFile ParseHelpFile(const std::string& text);

}  // namespace w16::help
