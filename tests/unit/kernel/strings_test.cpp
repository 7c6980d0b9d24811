// The string functions over Windows-1252: letter case of the whole code page, comparisons and
// the bounded copy.
#include <string>

#include "ansi_text.h"
#include "kernel_fixture.h"

namespace {

// Letters from 0xE0 up mostly lie 0x20 above their capitals, but that rule alone fails here: 0xF7
// and 0xD7 are signs, y umlaut pairs with 0x9F, and the 0x9A to 0x9E letters lie 0x10 above
// theirs.
TEST(AnsiStrings, CaseFoldsWindows1252Letters) {
  struct Case {
    const char* lower;
    const char* upper;
  } pairs[] = {
      {"veltamo", "VELTAMO"},
      {"\xE0\xE9\xF6\xFE", "\xC0\xC9\xD6\xDE"},  // a grave, e acute, o umlaut, thorn
      {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},  // s caron, oe, z caron, y umlaut
      {"1+2=3 \xF7\xD7", "1+2=3 \xF7\xD7"},  // division and multiplication signs stay
  };
  for (const Case& k : pairs) {
    // Both functions convert in place, so the buffer holds capitals when AnsiLower gets it and
    // each row is tested in both directions.
    std::string s = k.lower;
    EXPECT_EQ(std::string(AnsiUpper(s.data())), k.upper);
    EXPECT_EQ(std::string(AnsiLower(s.data())), k.lower);
    EXPECT_EQ(lstrcmpi(k.lower, k.upper), 0);
  }
  std::string sharp = "\xDF";
  EXPECT_EQ(std::string(AnsiUpper(sharp.data())), "\xDF") << "sharp s has no capital";
  // An argument whose high word is zero is taken as a character, not as an address, and comes back
  // the same way.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{0xE9}))),
            0xC9u) << "one character in the low word";
  EXPECT_TRUE(IsCharAlpha('\xE9'));
  EXPECT_TRUE(IsCharUpper('\xC9'));
  EXPECT_TRUE(IsCharLower('\xDF'));
  EXPECT_FALSE(IsCharAlpha('\xD7'));
  EXPECT_TRUE(IsCharAlphaNumeric('7'));
  EXPECT_FALSE(IsCharAlphaNumeric('-'));
}

TEST(AnsiStrings, ComparisonsCopiesAndSteps) {
  EXPECT_LT(lstrcmpi("apple", "BANANA"), 0);
  EXPECT_GT(lstrcmpi("b", "A"), 0);
  EXPECT_LT(lstrcmpi("abc", "ABCD"), 0);
  EXPECT_LT(lstrcmp("A", "a"), 0);
  char buffer[8];
  // The size includes the terminator: 5 gives four characters.
  EXPECT_STREQ(lstrcpyn(buffer, "truncated", 5), "trun");
  EXPECT_STREQ(lstrcpy(buffer, "ab"), "ab");
  EXPECT_STREQ(lstrcat(buffer, "cd"), "abcd");
  EXPECT_EQ(lstrlen(buffer), 4);
  EXPECT_EQ(lstrlen(nullptr), 0);
  const char* text = "ab";
  EXPECT_EQ(AnsiNext(text), text + 1);
  EXPECT_EQ(AnsiNext(text + 2), text + 2) << "stays on the terminator";
  // Stepping back stops at the start of the text, as stepping on stops at its end.
  EXPECT_EQ(AnsiPrev(text, text), text);
  EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
}

TEST(AnsiStrings, UnicodeAtTheEdges) {
  EXPECT_EQ(W16AnsiToUnicode(0x80), 0x20ACu);  // the euro sign
  EXPECT_EQ(W16AnsiToUnicode(0xE9), 0xE9u);
  EXPECT_EQ(W16UnicodeToAnsi(0x2019), 0x92);
  EXPECT_EQ(W16UnicodeToAnsi(0x4E2D), 0) << "no Windows-1252 byte";
  // The loop starts at 1 because 0 is the answer for "no such byte".
  for (unsigned c = 1; c < 256; ++c) {
    EXPECT_EQ(W16UnicodeToAnsi(W16AnsiToUnicode(static_cast<BYTE>(c))), c) << c;
  }
  std::string ansi;
  EXPECT_TRUE(w16::kernel::Utf8ToAnsi(w16::kernel::AnsiToUtf8("\x80 \xE9\x9F"), &ansi));
  EXPECT_EQ(ansi, "\x80 \xE9\x9F");
  EXPECT_FALSE(w16::kernel::Utf8ToAnsi("\xC3", &ansi)) << "cut in the middle of a character";
  // This is well-formed UTF-8, refused because the code page lacks the character.
  EXPECT_FALSE(w16::kernel::Utf8ToAnsi("\xE4\xB8\xAD", &ansi));
}

TEST(AnsiStrings, WholeTextsForOtherProgramsFiles) {
  char out[16];
  // 3 letters, 2 bytes for e acute, a blank and 3 for the euro make 9.
  EXPECT_EQ(W16AnsiToUtf8("caf\xE9 \x80", out, sizeof out), 9);
  EXPECT_STREQ(out, "caf\xC3\xA9 \xE2\x82\xAC");
  // Of 8 bytes one goes to the terminator. The first 6 fit, but the euro would need 9.
  EXPECT_EQ(W16AnsiToUtf8("caf\xE9 \x80", out, 8), 6) << "the euro does not fit whole";
  EXPECT_STREQ(out, "caf\xC3\xA9 ");
  EXPECT_EQ(W16AnsiToUtf8("\xE9", out, 2), 0) << "no half character";
  // A character the code page lacks is one '?'; a byte that is no UTF-8 is taken as it stands.
  EXPECT_EQ(W16Utf8ToAnsi("\xCE\x95\xF0\x9F\x8E\x82 \xE2\x82\xAC caf\xE9", out, sizeof out), 9);
  // The four-byte character also becomes a single '?', and the final 0xE9, which begins no
  // complete sequence, is kept.
  EXPECT_STREQ(out, "?? \x80 caf\xE9");
  EXPECT_EQ(W16Utf8ToAnsi("abcdef", out, 4), 3);
  EXPECT_STREQ(out, "abc");
}

}  // namespace
