// The SDL backend's text conversions: typed UTF-8 to the layer's Windows-1252, titles back.
#include "host/sdl/sdl_text.h"

#include <gtest/gtest.h>

using w16::host::sdl::Utf8ToWindows1252;
using w16::host::sdl::Windows1252ToUtf8;

TEST(SdlText, TypedTextBecomesWindows1252) {
  struct Case {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"Plain ASCII 1-2", "Plain ASCII 1-2"},
      {"caf\xC3\xA9 \xC3\xBF", "caf\xE9 \xFF"},  // Latin-1 letters keep their byte
      {"\xE2\x82\xAC \xE2\x84\xA2 \xC5\x93", "\x80 \x99 \x9C"},  // euro, trade mark, oe: the 0x80 row
      {"\xCE\xA9\xF0\x9F\x99\x82", "??"},  // no such character in the code page
      {"a\x80z", "a?z"},  // a lone continuation byte
      {"a\xE2\x82z", "a?z"},  // a sequence cut short
      {"a\xC0\xAFz", "a?z"},  // an overlong slash
      {"a\xED\xA0\x80z", "a?z"},  // a UTF-16 surrogate
      {"\xC2\x81", "?"},  // U+0081 is not a character of the code page either
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

TEST(SdlText, TitlesBecomeUtf8) {
  EXPECT_EQ(Windows1252ToUtf8("Veltamo"), "Veltamo");
  EXPECT_EQ(Windows1252ToUtf8("\x80 caf\xE9 \x99"), "\xE2\x82\xAC caf\xC3\xA9 \xE2\x84\xA2");
  EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xEF\xBF\xBD");  // unused byte
  // Every byte that means a character comes back unchanged through both conversions.
  for (int b = 0x20; b < 0x100; ++b) {
    char text[2] = {static_cast<char>(b), 0};
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(text).c_str()), text) << b;
  }
}
