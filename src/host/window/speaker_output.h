// The modelled speaker on the host's sound device, through SDL audio. With
// no device the game plays silently.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/window/band_limited_wave.h"

namespace host::window {

class speaker_output {
 public:
  // Opens the default sound device, to play at `volume` percent of full
  // loudness; says on `errors` in one line if there is none.
  speaker_output(std::FILE* errors, int volume);
  ~speaker_output();
  speaker_output(const speaker_output&) = delete;
  speaker_output& operator=(const speaker_output&) = delete;

  void change(uint64_t virtual_time, uint16_t hertz);
  // Sends the sound up to this virtual time to the device.
  void feed(uint64_t virtual_now);
  // Silence up to `virtual_now`, and from there on as from a silent
  // speaker: for a machine run anew, or time passed unheard (faster or
  // slower than its own pace).
  void restart_at(uint64_t virtual_now);

 private:
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::optional<band_limited_wave> wave_;
  int16_t loudness_;
  std::vector<int16_t> samples_;
};

}  // namespace host::window
