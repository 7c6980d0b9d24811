// Compacts a description held in a string, as InfLoad would compact the same file.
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
