// Built-in modules: libraries (the printer drivers) that are part of the layer and that
// LoadLibrary finds by their file name, with reference counts as Windows keeps them.
#include <mutex>
#include <vector>

#include <w16/kernel.h>

#include "ansi_text.h"
#include "builtin_modules.h"
#include "kernel_state.h"

namespace w16::kernel {
namespace {

struct Entry {
  const W16BuiltinModule* module;
  int references;
};

constexpr uintptr_t kFirstModule = 0x1000;
constexpr uintptr_t kModuleStep = 0x10;

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

// Registration may run from static initialisers, before main: the table is made on first use.
std::vector<Entry>& Registry() {
  static std::vector<Entry> registry;
  return registry;
}

std::string_view FilePart(std::string_view name) {
  size_t slash = name.find_last_of("\\/:");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

int FindByName(std::string_view fileName) {
  std::string name(FilePart(fileName));
  if (name.find('.') == std::string::npos) name += ".DLL";  // Windows' default extension
  std::vector<Entry>& registry = Registry();
  for (size_t i = 0; i < registry.size(); ++i) {
    if (AnsiEqualNoCase(registry[i].module->fileName, name)) return static_cast<int>(i);
  }
  return -1;
}

HINSTANCE HandleOf(int index) {
  return HandleFromValue<HINSTANCE>(kFirstModule + kModuleStep * (index + 1));
}

Entry* Loaded(HINSTANCE module) {
  uintptr_t value = HandleValue(module);
  if (value <= kFirstModule || (value - kFirstModule) % kModuleStep) return nullptr;
  size_t index = (value - kFirstModule) / kModuleStep - 1;
  std::vector<Entry>& registry = Registry();
  return index < registry.size() && registry[index].references > 0 ? &registry[index] : nullptr;
}

}  // namespace

HINSTANCE LoadedModuleHandle(LPCSTR name) {
  if (!name) return nullptr;
  // A module is named by its file name without the extension ("DRV1" for DRV1.DRV).
  auto moduleName = [](std::string_view fileName) {
    std::string_view n = FilePart(fileName);
    return n.substr(0, n.find('.'));
  };
  std::lock_guard lock(Mutex());
  std::vector<Entry>& registry = Registry();
  for (size_t i = 0; i < registry.size(); ++i) {
    if (registry[i].references > 0 &&
        AnsiEqualNoCase(moduleName(registry[i].module->fileName), moduleName(name))) {
      return HandleOf(static_cast<int>(i));
    }
  }
  return nullptr;
}

void ResetModules() {
  std::lock_guard lock(Mutex());
  for (Entry& entry : Registry()) entry.references = 0;
}

}  // namespace w16::kernel

using namespace w16::kernel;

void W16RegisterBuiltinModule(const W16BuiltinModule* module) {
  if (!module || !module->fileName) return;
  std::lock_guard lock(Mutex());
  if (FindByName(module->fileName) >= 0) return;
  Registry().push_back(Entry{module, 0});
}

HINSTANCE LoadLibrary(LPCSTR fileName) {
  std::lock_guard lock(Mutex());
  int index = fileName && *fileName ? FindByName(fileName) : -1;
  if (index < 0) return HandleFromValue<HINSTANCE>(2);  // file not found
  ++Registry()[index].references;
  return HandleOf(index);
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  std::lock_guard lock(Mutex());
  Entry* entry = Loaded(module);
  if (!entry) return nullptr;
  for (size_t i = 0; i < entry->module->exportCount; ++i) {
    const W16ModuleExport& e = entry->module->exports[i];
    if (AnsiEqualNoCase(e.name, name)) return e.proc;
  }
  return nullptr;
}

void FreeLibrary(HINSTANCE module) {
  std::lock_guard lock(Mutex());
  if (Entry* entry = Loaded(module)) --entry->references;
}
