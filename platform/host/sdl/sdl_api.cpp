// The loading of SDL2 at the choice of the sdl backend (see sdl_api.h). The library stays loaded
// to the end of the run: SDL keeps threads and handlers that must not lose their code.
#include "host/sdl/sdl_api.h"

#include <dlfcn.h>

namespace w16::host::sdl {

bool LoadSdl() {
  static int loaded = -1;
  if (loaded >= 0) return loaded == 1;
  loaded = 0;
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  bool whole = true;
#define W16_SDL_LOOKUP(name)                                              \
  name = reinterpret_cast<decltype(name)>(dlsym(library, #name));         \
  whole = whole && name != nullptr;
  W16_SDL_FUNCTIONS(W16_SDL_LOOKUP)
  W16_SDL_LOOKUP(SDL_GetWindowWMInfo)
#undef W16_SDL_LOOKUP
  if (!whole) return false;
  loaded = 1;
  return true;
}

}  // namespace w16::host::sdl
