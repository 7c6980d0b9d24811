// The running program: its module name, instance handle, string table and executable.
#include <atomic>
#include <cstring>
#include <limits.h>
#include <unistd.h>

#include <w16/kernel.h>

#include "ansi_text.h"
#include "builtin_modules.h"
#include "dos_path.h"

using namespace w16::kernel;

namespace {

std::atomic<const W16Program*> program{nullptr};

// The one instance of the one program of this process. Any non-zero value would do; this one
// is recognisably an instance in a debugger.
HINSTANCE const kInstance = HandleFromValue<HINSTANCE>(0x0E00);

// A module name compares without case and without its extension or directory.
bool SameModule(LPCSTR name, const char* module) {
  std::string_view n = name;
  size_t slash = n.find_last_of("\\/:");
  if (slash != std::string_view::npos) n.remove_prefix(slash + 1);
  size_t dot = n.find('.');
  if (dot != std::string_view::npos) n = n.substr(0, dot);
  return AnsiEqualNoCase(n, module);
}

}  // namespace

void W16SetProgram(const W16Program* p) { program = p; }
const W16Program* W16GetProgram() { return program; }
HINSTANCE W16GetInstance() { return kInstance; }

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  const W16Program* p = program;
  if (!p) return 0;
  for (size_t i = 0; i < p->stringCount; ++i) {
    if (p->strings[i].id != id) continue;
    lstrcpyn(buffer, p->strings[i].text, size);
    return lstrlen(buffer);
  }
  return 0;
}

int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size) {
  if (!buffer || size <= 0 || (module && module != kInstance)) return 0;
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return 0;
  exe[n] = 0;
  DosPath path;
  if (!DosPathOfHost(exe, &path)) return 0;
  lstrcpyn(buffer, path.ToString().c_str(), size);
  return lstrlen(buffer);
}

HINSTANCE GetModuleHandle(LPCSTR name) {
  if (!name) return nullptr;
  const W16Program* p = program;
  if (p && p->moduleName && SameModule(name, p->moduleName)) return kInstance;
  return LoadedModuleHandle(name);
}
