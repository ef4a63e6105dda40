#include "host/run/state_digest.h"

#include <cstring>
#include <type_traits>

namespace host {

namespace {

class fnv1a {
 public:
  template <typename T>
  void add(T value) {
    using bits = std::make_unsigned_t<T>;
    bits word = static_cast<bits>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      hash_ = (hash_ ^ static_cast<uint8_t>(word & 0xFF)) * 16777619u;
      if constexpr (sizeof(T) > 1) word = static_cast<bits>(word >> 8);
    }
  }
  void add(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  }
  template <typename T>
  void add_all(const T* values, int count) {
    for (int i = 0; i < count; ++i) add(values[i]);
  }
  uint32_t value() const { return hash_; }

 private:
  uint32_t hash_ = 2166136261u;
};

}  // namespace

uint32_t state_digest(const pass_record& record, const game::play_state& state) {
  const game::game_record& s = state.world;
  fnv1a digest;
  digest.add(record.pass);
  digest.add(s.player_x);
  digest.add(s.player_y);
  digest.add(s.view_x);
  digest.add(s.view_y);
  digest.add(s.heading);
  digest.add(s.speed);
  digest.add(s.step_x);
  digest.add(s.step_y);
  digest.add(s.scroll_x);
  digest.add(s.scroll_y);
  digest.add(s.worms_eaten);
  digest.add(s.raks_eaten);
  digest.add(s.all_eaten);
  digest.add(s.caught_in_net);
  digest.add(s.game_over);
  digest.add_all(s.rak_x, game::rak_count);
  digest.add_all(s.rak_y, game::rak_count);
  digest.add_all(s.rak_alive, game::rak_count);
  digest.add_all(s.worm_alive, game::worm_count);
  digest.add(state.random_state);
  digest.add(state.display.shown_page);
  digest.add(state.display.hidden_page);
  digest.add(static_cast<uint32_t>(record.beeps.size()));
  for (const uint16_t hertz : record.beeps) digest.add(hertz);
  digest.add(record.clock);
  digest.add(s.end_time);
  return digest.value();
}

}  // namespace host
