// Feeds arbitrary bytes to the reader of another program's window record. A record that reads,
// written and read again, is the same record, and its writing is what was written before.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "session/session_internal.h"

using namespace w16::session;

namespace {

bool Same(const Record& a, const Record& b) {
  if (a.module != b.module || a.range != b.range || a.stamp != b.stamp || a.windows.size() != b.windows.size())
    return false;
  for (size_t i = 0; i < a.windows.size(); ++i) {
    const ForeignWindow &x = a.windows[i], &y = b.windows[i];
    if (x.hwnd != y.hwnd || x.className != y.className || x.title != y.title || x.iconic != y.iconic ||
        x.visible != y.visible || x.enabled != y.enabled)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Record record;
  if (!ParseRecord(text, &record)) return 0;
  std::string written = FormatRecord(record);
  Record again;
  if (!ParseRecord(written, &again) || !Same(record, again) || FormatRecord(again) != written) std::abort();
  return 0;
}
