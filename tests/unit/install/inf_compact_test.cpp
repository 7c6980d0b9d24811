// The compacted bytes of small descriptions, byte for byte.
#include <gtest/gtest.h>

#include "case_names.h"
#include "inf_text.h"

namespace {

// Feeds small texts to CompactText and compares each whole result, length included, with the
// expected bytes. The rows pin down which characters go and where the zero bytes and the closing
// 0x1A stand. Two tests of the block follow: the densest text must fill exactly the size
// InfCompactedSize gives, and an InfCompactor fed one byte at a time must end with the same bytes
// as CompactText.
struct CompactCase {
  const char* what;
  std::string file;
  std::string compacted;
};

class Compaction : public testing::TestWithParam<CompactCase> {};

TEST_P(Compaction, GivesExactBytes) {
  const CompactCase& c = GetParam();
  std::vector<char> out = CompactText(c.file);
  EXPECT_EQ(std::string(out.begin(), out.end()), c.compacted) << c.what;
}

using namespace std::string_literals;
// The s suffix keeps each expected text at its full length; without it the string would end at its
// first zero byte, and a row such as the empty file would expect nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Files, Compaction,
    testing::Values(
        CompactCase{"comments, blank lines and blanks go",
                    "[a]\r\nx=1\r\n; note\r\n\r\n  y = 2 \r\n", "[a]\0x=1\0y=2\0\0\x1A"s},
        CompactCase{"a header after a bare line feed ends the section", "[a]\nx\n[b]\ny\n",
                    "[a]\0x\0\0[b]\0y\0\0\x1A"s},
        CompactCase{"a first comment line leaves only zero bytes in front", "; c\n[a]\nx\n",
                    "\0\0[a]\0x\0\0\x1A"s},
        CompactCase{"a first blank line leaves one zero byte", "\n x\n", "\0x\0\0\x1A"s},
        CompactCase{"a last line without a line end loses its last character", "[a]\nkey=abc",
                    "[a]\0key=ab\0\0\x1A"s},
        CompactCase{"a file ending in an end-of-file byte reads completely", "[a]\nkey=abc\n\x1A",
                    "[a]\0key=abc\0\0\x1A"s},
        CompactCase{"0x1A and zero bytes inside stay", "[a]\nx\x1Ay\nz\0w\n"s,
                    "[a]\0x\x1Ay\0z\0w\0\0\x1A"s},
        CompactCase{"blanks stay inside quotes, quoting ends with the line",
                    "a = \"x  y\" z\nb=\"p q\nc = d\n", "a=\"x  y\"z\0b=\"p q\0c=d\0\0\x1A"s},
        CompactCase{"a semicolon comments out the rest, but not inside quotes",
                    "caption=\"Veltamo; Setup\" ; note\nx=\"a;b\n;\"c\n",
                    "caption=\"Veltamo; Setup\"\0x=\"a;b\0\0\x1A"s},
        CompactCase{"a comment ends at a carriage return or zero byte", "a;b\rc\nd;e\0f\n"s,
                    "ac\0d\0f\0\0\x1A"s},
        CompactCase{"an empty file", "", "\0\0\x1A"s},
        CompactCase{"a one-byte file", "x", "\0\0\x1A"s}),
    NameByWhat());

// The block is sized from the file's length before its content is known; the densest text (a
// header after every bare line feed) must still fit. The vector is exactly that size, so the
// address sanitizer sees any byte written past it.
TEST(CompactionBlock, HoldsTheDensestText) {
  std::string file;
  // Each pair becomes three bytes: a zero byte for the line feed, another in front of the header,
  // and the bracket. 500 pairs give 1500, and the two zero bytes and 0x1A at the end make 1503.
  for (int i = 0; i < 500; ++i) file += "\n[";
  file += "\n";
  std::vector<char> out = CompactText(file);
  EXPECT_EQ(out.size(), 500u * 3 + 3);
  EXPECT_EQ(out.size(), InfCompactedSize(UINT(file.size() - 1)));
}

TEST(CompactionBlock, PiecesOfAnySizeGiveTheSameText) {
  const std::string file = "; head\r\n[a]\r\n k = \"v w\" ;c\r\n\r\n[b]\nx,y\n";
  std::vector<char> whole = CompactText(file);
  std::vector<char> out(InfCompactedSize(UINT(file.size() - 1)));
  InfCompactor c;
  InfCompactBegin(&c, out.data());
  // The last byte is held back, matching the block size taken from one byte less than the file.
  // Here it is the final line feed, and InfCompactEnd still has to close the last line.
  for (size_t i = 0; i + 1 < file.size(); ++i)
    InfCompactFeed(&c, reinterpret_cast<const BYTE*>(&file[i]), 1);
  out.resize(InfCompactEnd(&c));
  EXPECT_EQ(out, whole);
}

}  // namespace
