// Names of parameterized cases for the test listing: each case's `what` text in CamelCase,
// letters and digits only, so ctest shows the case instead of the bytes of its struct.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct NameByWhat {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string name;
    bool wordStart = true;
    for (const char* p = info.param.what; p != nullptr && *p != 0; ++p) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (!std::isalnum(c)) {
        wordStart = true;
        continue;
      }
      name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
      wordStart = false;
    }
    return name.empty() ? "Case" + std::to_string(info.index) : name;
  }
};
