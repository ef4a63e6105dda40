#include "host/window/speaker_output.h"

#include <SDL.h>

#include <algorithm>

#include "host/window/quiet_standard_error.h"
#include "host/words/words.h"

namespace host::window {

namespace {

// At full volume: loud enough, with room for the band-limited edges' ringing.
constexpr int full_loudness = 6000;
// Silence put ahead of the sound when the device has run dry, to ride out
// the unevenness of the game's pace.
constexpr uint32_t lead_milliseconds = 40;
// More than this waiting in the device means the PC runs ahead of the wall
// clock (--turbo): its sound is dropped rather than heard late.
constexpr uint32_t most_milliseconds = 250;

}  // namespace

speaker_output::speaker_output(std::FILE* errors, int volume)
    : loudness_(static_cast<int16_t>(full_loudness * std::clamp(volume, 0, 100) / 100)) {
  std::optional<quiet_standard_error> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    std::fprintf(errors, "torma: %s\n",
                 format(tr("no sound device (%s); playing without sound"), SDL_GetError()).c_str());
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  quiet.reset();
  if (device_ == 0) {
    std::fprintf(errors, "torma: %s\n",
                 format(tr("no sound device (%s); playing without sound"), SDL_GetError()).c_str());
    return;
  }
  wave_.emplace(got.freq, loudness_);
  SDL_PauseAudioDevice(device_, 0);
}

speaker_output::~speaker_output() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void speaker_output::change(uint64_t virtual_time, uint16_t hertz) {
  if (wave_) {
    wave_->change(virtual_time, hertz);
  }
}

void speaker_output::restart_at(uint64_t virtual_now) {
  if (!wave_) {
    return;
  }
  const int rate = wave_->sample_rate();
  wave_.emplace(rate, loudness_);
  wave_->start_at(virtual_now);
}

void speaker_output::feed(uint64_t virtual_now) {
  if (!wave_) {
    return;
  }
  samples_.clear();
  wave_->render_until(virtual_now, samples_);
  if (samples_.empty()) {
    return;
  }
  const uint32_t bytes_per_millisecond = static_cast<uint32_t>(wave_->sample_rate()) * 2 / 1000;
  const uint32_t waiting = SDL_GetQueuedAudioSize(device_);
  if (waiting > most_milliseconds * bytes_per_millisecond) {
    return;
  }
  if (waiting == 0) {
    const std::vector<int16_t> lead(lead_milliseconds * bytes_per_millisecond / 2, 0);
    SDL_QueueAudio(device_, lead.data(), static_cast<uint32_t>(lead.size() * 2));
  }
  SDL_QueueAudio(device_, samples_.data(), static_cast<uint32_t>(samples_.size() * 2));
}

}  // namespace host::window
