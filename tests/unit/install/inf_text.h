// Compacts a description held in a string, as InfLoad would compact the same file, and compares
// the section lookups of a loaded description (through its index) with the plain scan of the
// same text; shared by the reader's tests and its fuzz target.
#pragma once
#include <string>
#include <vector>

#include "install.h"

inline std::vector<char> CompactText(const std::string& file) {
  UINT input = file.empty() ? 0 : UINT(file.size() - 1);  // the file's last byte is never read
  std::vector<char> out(InfCompactedSize(input));
  InfCompactor c;
  InfCompactBegin(&c, out.data());
  InfCompactFeed(&c, reinterpret_cast<const BYTE*>(file.data()), input);
  out.resize(InfCompactEnd(&c));
  return out;
}

// Names a section search may be given for a compacted text: the text after each "[" up to each
// "]" of its line, each also with every byte's case bit flipped (what the fold takes as equal),
// one character shorter and one longer; and names of nothing. At most limit names.
inline std::vector<std::string> SectionNames(const std::vector<char>& text, size_t limit = 4096) {
  std::vector<std::string> names = {"", "x", "]", "[", "s"};
  for (size_t i = 0; i < text.size() && names.size() < limit; ++i) {
    if (text[i] != '[') continue;
    for (size_t j = i + 1; j < text.size() && text[j] && names.size() < limit; ++j) {
      if (text[j] != ']') continue;
      std::string name(text.data() + i + 1, j - i - 1), flipped = name;
      for (char& c : flipped) c = char(c ^ 0x20);
      names.insert(names.end(), {name, flipped, name + "]", name + "x"});
      if (!name.empty()) names.push_back(name.substr(0, name.size() - 1));
    }
  }
  return names;
}

// The names for which the indexed search of loaded answers otherwise than the plain scan of its
// text copied to plain (a line each, with both answers as offsets); empty when all agree.
inline std::string IndexScanDifferences(SetupDescription loaded, const std::vector<char>& plain,
                                        const std::vector<std::string>& names) {
  std::string differences;
  for (const std::string& name : names) {
    LPCSTR indexed = InfFindSection(loaded, name.c_str());
    LPCSTR scanned = InfFindSection(plain.data(), name.c_str());
    long a = indexed ? long(indexed - loaded) : -1, b = scanned ? long(scanned - plain.data()) : -1;
    if (a != b)
      differences += "\"" + name + "\": index " + std::to_string(a) + ", scan " + std::to_string(b) + "\n";
  }
  return differences;
}
