// The floor of a desktop program, as the desktop benchmark's reference: a borderless SDL2 window
// of a given size and place, filled with one colour and presented, then filled with the other
// colour and presented at each release of a mouse button. Its window surface lives in plain
// shared memory, as the calendar's does, so both present through the same path of SDL.
//   minimal_window X Y WIDTH HEIGHT
#include <SDL.h>

#include <cstdlib>

namespace {

constexpr Uint32 kColours[2] = {0xC0C0C0, 0x008080};

bool Fill(SDL_Window* window, int colour) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  Uint32 c = kColours[colour];
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, Uint8(c >> 16), Uint8(c >> 8), Uint8(c)));
  return SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  int x = std::atoi(argv[1]), y = std::atoi(argv[2]), width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGTERM ends it at once, as it does the calendar: SDL's handler would only queue a quit
  // that a wait restarted by the signal may never see.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Minimal", x, y, width, height, SDL_WINDOW_BORDERLESS);
  if (window == nullptr) return 1;
  int colour = 0;
  if (!Fill(window, colour)) return 1;
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    if (event.type == SDL_MOUSEBUTTONUP) Fill(window, colour ^= 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
