// Windows-1252 text and UTF-8 at the edges of the layer: host names that must convert exactly,
// typed text and script lines that must get through whatever they hold, and titles going out.
#include <gtest/gtest.h>

#include <string>

#include "ansi_text.h"

namespace {

using w16::kernel::AnsiToUtf8;
using w16::kernel::Utf8ToAnsi;
using w16::kernel::Utf8ToAnsiLossy;

// What each reader makes of one text: Utf8ToAnsi converts it exactly or refuses it;
// Utf8ToAnsiLossy makes a broken sequence one '?' or, for script lines, keeps its bytes.
struct Case {
  const char* what;
  std::string utf8;
  bool converts;
  std::string exact, lossy, stray;
};

using namespace std::string_literals;
const Case kCases[] = {
    {"ASCII", "Plain ASCII 1-2", true, "Plain ASCII 1-2", "Plain ASCII 1-2", "Plain ASCII 1-2"},
    {"Latin-1 letters keep their byte", "caf\xC3\xA9 \xC3\xBF", true, "caf\xE9 \xFF",
     "caf\xE9 \xFF", "caf\xE9 \xFF"},
    {"euro, trade mark, oe: the 0x80 row", "\xE2\x82\xAC \xE2\x84\xA2 \xC5\x93", true,
     "\x80 \x99 \x9C", "\x80 \x99 \x9C", "\x80 \x99 \x9C"},
    {"no such character in the code page", "\xCE\xA9\xF0\x9F\x99\x82", false, "", "??", "??"},
    {"a lone continuation byte", "a\x80z", false, "", "a?z", "a\x80z"},
    {"a sequence cut short", "a\xE2\x82z", false, "", "a?z", "a\xE2\x82z"},
    {"cut at the end", "a\xC3", false, "", "a?", "a\xC3"},
    {"an overlong slash", "a\xC0\xAFz", false, "", "a?z", "a\xC0\xAFz"},
    {"an overlong zero byte", "a\xC0\x80z", false, "", "a?z", "a\xC0\x80z"},
    {"an overlong e acute", "\xE0\x83\xA9", false, "", "?", "\xE0\x83\xA9"},
    {"a UTF-16 surrogate", "a\xED\xA0\x80z", false, "", "a?z", "a\xED\xA0\x80z"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false, "", "?", "\xF4\x90\x80\x80"},
    {"no lead byte of five bytes", "\xF8\x88\x80", false, "", "???", "\xF8\x88\x80"},
    {"a zero byte is a character", "a\0b"s, true, "a\0b"s, "a\0b"s, "a\0b"s},
};

TEST(Utf8Text, EachReaderByItsRules) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::string ansi = "left over";
    EXPECT_EQ(Utf8ToAnsi(c.utf8, &ansi), c.converts);
    if (c.converts) {
      EXPECT_EQ(ansi, c.exact);
    }
    EXPECT_EQ(Utf8ToAnsiLossy(c.utf8, false), c.lossy);
    EXPECT_EQ(Utf8ToAnsiLossy(c.utf8, true), c.stray);
  }
}

TEST(Utf8Text, EveryByteComesBackThroughUtf8) {
  EXPECT_EQ(AnsiToUtf8("\x80 caf\xE9 \x99"), "\xE2\x82\xAC caf\xC3\xA9 \xE2\x84\xA2");
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xC2\x81") << "an unused byte keeps its C1 code point";
  for (int b = 1; b < 0x100; ++b) {
    std::string text(1, static_cast<char>(b)), back;
    EXPECT_TRUE(Utf8ToAnsi(AnsiToUtf8(text), &back)) << b;
    EXPECT_EQ(back, text) << b;
    EXPECT_EQ(Utf8ToAnsiLossy(AnsiToUtf8(text), false), text) << b;
  }
}

}  // namespace
