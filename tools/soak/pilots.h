// Who plays a soak run: the keys each pass begins with.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "host/script/script.h"

namespace soak {

class pilot {
 public:
  virtual ~pilot() = default;
  // The events to deliver before `pass` (from 1), with the game as it stands.
  virtual std::vector<host::script_event> before_pass(uint32_t pass) = 0;
};

// Random keys, each held for a random number of passes, with stray bytes
// and the odd Esc.
class random_keys : public pilot {
 public:
  explicit random_keys(uint64_t seed) : random_(seed) {}
  std::vector<host::script_event> before_pass(uint32_t pass) override;

 private:
  std::mt19937_64 random_;
  uint8_t held_ = 0;
  uint32_t release_at_ = 0;
};

// Hunts the nearest prey: turns towards it, speeds up, slows down near it,
// and works its way out of a net by the only heading that can leave one.
// With `noise`, one pass in about 30 gets a random key instead.
class autopilot : public pilot {
 public:
  // It wanders for up to 150 passes first, as the seed says.
  autopilot(uint64_t seed, bool noise)
      : random_(seed), noise_(noise), wander_until_(static_cast<uint32_t>(random_() % 150)) {}
  std::vector<host::script_event> before_pass(uint32_t pass) override;

 private:
  std::vector<host::script_event> press(uint32_t pass, uint8_t make_code);
  std::mt19937_64 random_;
  bool noise_;
  uint32_t wander_until_;
  uint8_t held_ = 0;
  uint32_t stuck_passes_ = 0;
  uint32_t clear_until_ = 0;  // keep leaving a net until this pass
  bool leave_up_ = true;
};

}  // namespace soak
