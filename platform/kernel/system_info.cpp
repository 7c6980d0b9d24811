// The version, the Windows and system directories, the system date (W16_DATE when set), the
// tick count, the error mode and FatalExit.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <w16/kernel.h>

#include "kernel_state.h"
#include "search_path.h"

using namespace w16::kernel;

namespace {

std::atomic<UINT> errorMode{0};

UINT CopyDirectory(const DosPath& path, LPSTR buffer, UINT size) {
  std::string text = path.ToString();
  if (!buffer || text.size() + 1 > size) return static_cast<UINT>(text.size()) + 1;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

// Sakamoto's rule for the day of the week, 0 = Sunday.
int Weekday(int y, int m, int d) {
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7;
}

bool ValidDate(int y, int m, int d) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= lengths[m - 1] + (m == 2 && leap);
}

}  // namespace

namespace w16::kernel {
void ResetSystemState() { errorMode = 0; }
}  // namespace w16::kernel

DWORD GetVersion() {
  // Low word: Windows 3.10 (major in the low byte); high word: DOS 5.0 (major in the high byte).
  return 0x05000A03;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  return CopyDirectory(WindowsDirectory(), buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  return CopyDirectory(SystemDirectory(), buffer, size);
}

void W16GetDate(W16DATE* date) {
  if (!date) return;
  if (const char* fixed = std::getenv("W16_DATE"); fixed && *fixed) {
    int y, m, d;
    char rest;
    if (std::sscanf(fixed, "%4d-%2d-%2d%c", &y, &m, &d, &rest) == 3 && ValidDate(y, m, d)) {
      *date = W16DATE{y, m, d, Weekday(y, m, d)};
      return;
    }
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) {
      std::fprintf(stderr, "W16_DATE=%s is not a date of the form YYYY-MM-DD; using today\n",
                   fixed);
    }
  }
  time_t now = std::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  *date = W16DATE{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

DWORD GetTickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<DWORD>(ts.tv_sec * 1000ull + ts.tv_nsec / 1000000);
}

DWORD GetCurrentTime() { return GetTickCount(); }

UINT SetErrorMode(UINT mode) { return errorMode.exchange(mode); }

void FatalExit(int code) {
  std::fprintf(stderr, "FatalExit(%d)\n", code);
  std::exit(code);
}
