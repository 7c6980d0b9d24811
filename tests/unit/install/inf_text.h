// Compacts a description held in a string, as InfLoad would compact the same file, and compares
// the section and value lookups of a loaded description (through its index) with the plain scans
// of the same text; shared by the reader's tests and its fuzz target.
#pragma once
#include <cstring>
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

// Keys a value's search may be given for a compacted text: each start of each line that ends
// before a blank or "=", also with every byte's case bit flipped, one character shorter and one
// longer; and keys of nothing. At most limit keys.
inline std::vector<std::string> KeyNames(const std::vector<char>& text, size_t limit = 4096) {
  std::vector<std::string> keys = {"", "x", "=", " "};
  for (size_t i = 0; i < text.size() && keys.size() < limit; ++i) {
    if (i > 0 && text[i - 1] != 0) continue;  // the start of a line
    for (size_t j = i + 1; j < text.size() && text[j] && keys.size() < limit; ++j) {
      if (text[j] != '=' && !strchr(" \t\r\n", text[j])) continue;
      std::string key(text.data() + i, j - i), flipped = key;
      for (char& c : flipped) c = char(c ^ 0x20);
      keys.insert(keys.end(), {key, flipped, key.substr(0, key.size() - 1), key + "="});
    }
  }
  return keys;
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

// The section and key pairs for which the indexed value search of loaded answers otherwise than
// the plain walk of plain (a line each, with both answers); empty when all agree.
inline std::string ValueScanDifferences(SetupDescription loaded, const std::vector<char>& plain,
                                        const std::vector<std::string>& names,
                                        const std::vector<std::string>& keys) {
  std::string differences;
  for (const std::string& name : names) {
    if (!InfFindSection(plain.data(), name.c_str())) continue;  // both answer none, as above
    for (const std::string& key : keys) {
      char indexed[64], scanned[64];
      BOOL a = InfGetValue(loaded, name.c_str(), key.c_str(), indexed, sizeof indexed);
      BOOL b = InfGetValue(plain.data(), name.c_str(), key.c_str(), scanned, sizeof scanned);
      if (a != b || strcmp(indexed, scanned) != 0)
        differences += "\"" + name + "\" \"" + key + "\": index " + (a ? indexed : "none") +
                       ", scan " + (b ? scanned : "none") + "\n";
    }
  }
  return differences;
}
