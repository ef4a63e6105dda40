#include "host/input/replay_watching.h"

#include <algorithm>
#include <iterator>

namespace host::input {

namespace {

constexpr uint32_t watch_rates[] = {125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr uint32_t passes_back = 10;

}  // namespace

uint32_t faster_watch_rate(uint32_t rate) {
  const auto* next = std::upper_bound(std::begin(watch_rates), std::end(watch_rates), rate);
  return next == std::end(watch_rates) ? watch_rates[std::size(watch_rates) - 1] : *next;
}

uint32_t slower_watch_rate(uint32_t rate) {
  const auto* next = std::lower_bound(std::begin(watch_rates), std::end(watch_rates), rate);
  return next == std::begin(watch_rates) ? watch_rates[0] : *std::prev(next);
}

uint32_t pass_back_from(uint32_t pass) {
  return pass > passes_back ? pass - passes_back : 0;
}

watch_action watch_action_for_usage(uint16_t usage) {
  switch (usage) {
    case 0x4F:  // Right
    case 0x37:  // . and >
      return watch_action::step;
    case 0x50:  // Left
    case 0x36:  // , and <
      return watch_action::back;
    case 0x4A:  // Home
      return watch_action::from_start;
    case 0x2E:  // = and +
    case 0x57:  // the pad's +
      return watch_action::faster;
    case 0x2D:  // - and _
    case 0x56:  // the pad's -
      return watch_action::slower;
    default:
      return watch_action::none;
  }
}

}  // namespace host::input
