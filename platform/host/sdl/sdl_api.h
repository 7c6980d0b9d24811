// SDL2 as the backend calls it: loaded with dlopen when the sdl backend is chosen, so that a
// headless run (the tests, snapshots) never maps SDL2 and the libraries it pulls in.
//
// Each function the backend uses is a pointer of the same name in namespace w16::host::sdl. Code of
// the backend lives in that namespace, so an unqualified call such as SDL_CreateWindow(...) finds
// the pointer before SDL's own declaration; SDL's headers give the types only. A function added to
// the backend's code is added to the list below as well, or the link fails (nothing links SDL2).
#pragma once
#include <SDL.h>

struct SDL_SysWMinfo;

#define W16_SDL_FUNCTIONS(F)                                                                        \
  F(SDL_CaptureMouse) F(SDL_CloseAudioDevice) F(SDL_ConvertPixels) F(SDL_CreateRGBSurfaceFrom)     \
  F(SDL_CreateSystemCursor) F(SDL_CreateWindow) F(SDL_Delay) F(SDL_DestroyWindow) F(SDL_EventState) \
  F(SDL_FreeCursor) F(SDL_FreeSurface) F(SDL_GetDisplayBounds) F(SDL_GetDisplayUsableBounds)       \
  F(SDL_GetError) F(SDL_GetGlobalMouseState) F(SDL_GetModState) F(SDL_GetNumVideoDisplays)         \
  F(SDL_GetQueuedAudioSize) F(SDL_GetTicks) F(SDL_GetWindowData) F(SDL_GetWindowFlags)             \
  F(SDL_GetCurrentVideoDriver) F(SDL_GetWindowFromID) F(SDL_GetWindowID) F(SDL_GetWindowPosition) F(SDL_GetWindowSize)          \
  F(SDL_GetWindowSurface) F(SDL_HideWindow) F(SDL_Init)                     \
  F(SDL_InitSubSystem) F(SDL_LockSurface) F(SDL_MaximizeWindow) F(SDL_MinimizeWindow)              \
  F(SDL_OpenAudioDevice) F(SDL_PauseAudioDevice) F(SDL_PollEvent) F(SDL_PumpEvents)                \
  F(SDL_PushEvent) F(SDL_QueueAudio) F(SDL_Quit) F(SDL_QuitSubSystem) F(SDL_RaiseWindow)           \
  F(SDL_RegisterEvents) F(SDL_RestoreWindow) F(SDL_SetCursor) F(SDL_SetHint) F(SDL_SetWindowData)  \
  F(SDL_SetWindowIcon) F(SDL_SetWindowInputFocus) F(SDL_SetWindowMaximumSize)                      \
  F(SDL_SetWindowMinimumSize) F(SDL_SetWindowModalFor) F(SDL_SetWindowPosition) F(SDL_SetWindowResizable)                    \
  F(SDL_SetWindowSize) F(SDL_SetWindowTitle) F(SDL_ShowWindow) F(SDL_StartTextInput)               \
  F(SDL_UnlockSurface) F(SDL_UpdateWindowSurface) F(SDL_UpdateWindowSurfaceRects)                  \
  F(SDL_WaitEvent) F(SDL_WaitEventTimeout)

namespace w16::host::sdl {

#define W16_SDL_POINTER(name) inline decltype(&::name) name = nullptr;
W16_SDL_FUNCTIONS(W16_SDL_POINTER)
#undef W16_SDL_POINTER
// Declared by SDL_syswm.h, which brings Xlib's macros along: only sdl_x11.cpp includes it.
inline SDL_bool(SDLCALL* SDL_GetWindowWMInfo)(SDL_Window* window, ::SDL_SysWMinfo* info) = nullptr;

// Loads SDL2 and looks every function up, once; false when it is not installed or lacks one.
bool LoadSdl();

}  // namespace w16::host::sdl
