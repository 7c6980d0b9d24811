// The resource compiler on arbitrary bytes: as the script, as the header it includes and as the
// icon file it names. Every fault must be an rc::Error with a place, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compile.h"
#include "emit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  rc::FileReader reader = [&bytes](const std::string& path, std::string& out) {
    if (path != "app.rc" && path != "app.h" && path != "app.ico") return false;
    out = bytes;
    return true;
  };
  try {
    rc::Compiled c = rc::Compile("app.rc", {}, reader);
    rc::Emit(c.script, "APP", "app_program", "app.rc");
  } catch (const rc::Error&) {
  }
  return 0;
}
