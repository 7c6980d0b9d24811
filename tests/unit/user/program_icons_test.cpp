// The reader of a program file's icons on damaged files: a section table, a string table or an
// icon section that claims more than the file holds is not read, and costs no memory for what
// it claims.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "program_file.h"
#include "user/icon/program_icons.h"

namespace {
size_t largest = 0;  // the largest allocation since it was last cleared
}

void* operator new(size_t n) {
  if (n > largest) largest = n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace w16::user;

class Bytes : public ProgramBytes {
 public:
  explicit Bytes(const std::string& s) : s_(s) {}
  uint64_t Size() const override { return s_.size(); }
  bool ReadAt(uint64_t offset, void* buffer, uint64_t n) const override {
    std::memcpy(buffer, s_.data() + offset, n);
    return true;
  }

 private:
  const std::string& s_;
};

void Put(std::string& s, size_t at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(ProgramIconsTest, WhatAFileClaimsBeyondItsEndCostsNothing) {
  const std::string good = w16fixture::ProgramFileOfColours("9");
  const size_t table = good.size() - 3 * 64;
  struct Case {
    const char* name;
    size_t at;
    uint64_t value;
    int bytes;
  } cases[] = {
      {"TableOfManyWideEntries", 0x3A, 0xFFFF, 2},  // 65535-byte entries: 196 KB
      {"StringsBeyondTheEnd", table + 64 + 0x20, 1u << 20, 8},
      {"SectionBeyondTheEnd", table + 128 + 0x20, 4u << 20, 8},
  };
  for (const Case& c : cases) {
    std::string file = good;
    Put(file, c.at, c.value, c.bytes);
    std::vector<ProgramIcon> icons;
    largest = 0;
    EXPECT_TRUE(ReadProgramIcons(Bytes(file), &icons)) << c.name;  // a program, without icons
    EXPECT_TRUE(icons.empty()) << c.name;
    EXPECT_LE(largest, file.size()) << c.name;
  }
  std::vector<ProgramIcon> icons;
  ASSERT_TRUE(ReadProgramIcons(Bytes(good), &icons));
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0][0].rows[31], std::string(32, '9'));
}

}  // namespace
