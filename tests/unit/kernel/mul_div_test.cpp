// MulDiv: rounding to the nearest with halves away from zero, the wide product, and -32768 for a
// zero divisor or a result beyond the 16-bit int.
#include <gtest/gtest.h>

#include <w16/kernel.h>

namespace {

TEST(MulDiv, RoundsAndRefusesWhatDoesNotFit) {
  struct Case {
    int a, b, c, want;
  } cases[] = {
      {10, 3, 4, 8},         // 7.5 rounds up
      {-10, 3, 4, -8},       // and down, away from zero
      {10, -3, -4, 8},       // two signs cancel
      {7, 1, 3, 2},          // 2.33
      {300, 300, 300, 300},  // the product is wider than 16 bits
      {200, 200, 1, -32768}, // 40000 does not fit
      {1, 1, 0, -32768},
  };
  for (const Case& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.want) << k.a << "*" << k.b << "/" << k.c;
}

}  // namespace
