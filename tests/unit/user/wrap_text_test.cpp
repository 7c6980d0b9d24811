// Word wrapping as statics, message boxes and the help viewer do it: where lines break, and that
// a line of any length is laid out measuring each character about once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/dialog/static_text.h"

namespace {

using Lines = std::vector<std::string>;

Lines Wrap(const std::string& text, int width) {
  return w16::user::WrapText(text, width, [](unsigned char) { return 1; });
}

TEST(WrapTextTest, BreaksAtBlanksAndCutsWordsWiderThanTheLine) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  } cases[] = {
      {"ab cd ef", 5, {"ab cd", "ef"}},
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"ab abcdefg", 5, {"ab", "abcde", "fg"}},
      {"a\n\nb", 5, {"a", "", "b"}},
      {"x\r\ny", 5, {"x", "y"}},
      {"", 5, {""}},
      {"  ab", 5, {"ab"}},  // blanks at the start of a line go
      {"ab  cd", 5, {"ab ", "cd"}},  // a second blank stays with the line before
      {"abc", 0, {"a", "b", "c"}},  // at least one character a line
      {"ab", -4, {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text;
}

TEST(WrapTextTest, ALongLineCostsItsLength) {
  const size_t n = 200000;
  for (const std::string& text : {std::string(n, 'x'), [&] {
         std::string words;
         while (words.size() < n) words += "word ";
         return words;
       }()}) {
    size_t measured = 0;
    Lines lines = w16::user::WrapText(text, 400, [&](unsigned char) {
      ++measured;
      return 7;
    });
    size_t kept = 0;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size() * 7, 400u);
      kept += line.size();
    }
    EXPECT_GE(kept, text.size() * 4 / 5);
    EXPECT_LE(measured, 2 * text.size()) << "each character measured about once";
  }
}

}  // namespace
