// MessageBeep on a real desktop: a short square-wave tone through SDL audio, or the X bell when
// there is no sound device. Neither waits for the sound to end.
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/sdl/sdl_host.h"

namespace w16::host::sdl {

namespace {

constexpr int kRate = 22050;
constexpr int kToneHz = 880;
constexpr int kToneMs = 100;
constexpr int16_t kLevel = 6000;  // a quarter of full scale: audible, not startling

enum class Sound { Untried, Audio, Bell, None };
Sound sound = Sound::Untried;
SDL_AudioDeviceID device = 0;
int deviceRate = kRate;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Whether the machine has something to play a sound on. Asked first because the sound library
// prints a page of complaints when it looks for a device that is not there.
bool SoundPresent() {
  if (std::getenv("SDL_AUDIODRIVER") != nullptr || std::getenv("PULSE_SERVER") != nullptr) return true;
  if (Exists("/dev/snd")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && (Exists(std::string(runtime) + "/pulse/native") ||
                                Exists(std::string(runtime) + "/pipewire-0"));
}

bool OpenAudio() {
  if (!SoundPresent() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceRate = have.freq;
  return true;
}

}  // namespace

void Beep() {
  if (sound == Sound::Untried) sound = OpenAudio() ? Sound::Audio : Sound::Bell;
  if (sound == Sound::Bell) {
    if (!RingBell()) sound = Sound::None;  // Wayland without X: no bell to ring
    return;
  }
  if (sound != Sound::Audio || SDL_GetQueuedAudioSize(device) > 0) return;  // one tone at a time
  int count = deviceRate * kToneMs / 1000;
  int halfPeriod = deviceRate / (2 * kToneHz);
  std::vector<int16_t> samples(count);
  for (int i = 0; i < count; ++i) samples[i] = (i / halfPeriod) % 2 == 0 ? kLevel : -kLevel;
  SDL_QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(device, 0);
}

void PumpBeep() {
  if (sound == Sound::Audio && SDL_GetQueuedAudioSize(device) == 0) SDL_PauseAudioDevice(device, 1);
}

void CloseBeep() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = 0;
  }
  CloseXlib();
  sound = Sound::Untried;
}

}  // namespace w16::host::sdl
