// wsprintf and wvsprintf: Windows' format rules, 16-bit and 32-bit arguments, and the limit.
#include <cstring>
#include <string>

#include "kernel_fixture.h"

namespace {

// Formats through wvsprintf and returns the text, checking on the way that the returned count is
// the length without the terminator. The '#' fill leaves no zero byte in the buffer, so the
// terminator that strlen finds has to come from the call.
std::string Format(const char* format, ...) {
  char out[1100];
  std::memset(out, '#', sizeof out);
  va_list args;
  va_start(args, format);
  int n = wvsprintf(out, format, args);
  va_end(args);
  EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
  return out;
}

// Each result is formatted while the table is built, then compared in the loop. 70000 is 0x11170,
// whose low word 0x1170 gives 4464. In %05d the sign counts towards the width, and in %8.3d the
// precision makes 005 before blanks fill the width.
TEST(Wsprintf, FollowsWindowsFormatRules) {
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {Format("%s %d Calendar", "March", 1993), "March 1993 Calendar"},
      {Format("DOS Error #%d", 29), "DOS Error #29"},
      {Format("%d|%i|%u", -5, 7, 65535), "-5|7|65535"},
      {Format("%u %x %X", -1, 0xBEEF, 0xbeef), "65535 beef BEEF"},  // 16-bit without l
      {Format("%d", 70000), "4464"},  // the low word, as Win16's int
      {Format("%ld %lu %lx", -70000, 4000000000u, 0xDEADBEEFu), "-70000 4000000000 deadbeef"},
      {Format("[%5d][%-5d][%05d]", 42, 42, 42), "[   42][42   ][00042]"},
      {Format("[%05d][%-05d]", -42, -42), "[-0042][-42  ]"},
      {Format("[%.3d][%8.3d]", 5, 5), "[005][     005]"},
      {Format("[%#x][%#X][%#x]", 255, 255, 0), "[0xff][0XFF][0]"},
      {Format("[%c%c]", 'O', 'K'), "[OK]"},
      {Format("[%10s][%-6s][%.3s]", "right", "left", "truncate"), "[     right][left  ][tru]"},
      {Format("100%% %y %"), "100% y "},  // an unknown type is copied; a lone % is dropped
      {Format("%s", static_cast<const char*>(nullptr)), "(null)"},
      {Format("%lX", 0x0A03u), "A03"},
      {Format("%s", "caf\xE9"), "caf\xE9"},
  };
  for (const Case& k : cases) EXPECT_EQ(k.got, k.want);
}

TEST(Wsprintf, NeverWritesMoreThan1024Bytes) {
  std::string big(2000, 'x');
  char out[1100];
  std::memset(out, '#', sizeof out);
  // The first string alone passes the limit. The count leaves out the terminator, so 1023
  // characters and the zero at out[1023] make 1024 bytes.
  EXPECT_EQ(wsprintf(out, "%s%s", big.c_str(), big.c_str()), 1023);
  EXPECT_EQ(out[1023], 0);
  EXPECT_EQ(out[1024], '#') << "nothing beyond the limit";
  // Padding is held to the limit too: the width asks for 1999 blanks and a digit.
  EXPECT_EQ(wsprintf(out, "%2000d", 1), 1023);
}

}  // namespace
