// The rules for watching a replay, as the page asks them of the module:
// the window's own (host/input/replay_watching.h), so that the page's
// controls and keys do what the window's do.
#include <emscripten.h>

#include <cstdint>

#include "host/input/replay_watching.h"

extern "C" {

// Rates in thousandths of the replay's own pace.
EMSCRIPTEN_KEEPALIVE uint32_t torma_watch_own_rate() {
  return host::input::own_watch_rate;
}
EMSCRIPTEN_KEEPALIVE uint32_t torma_watch_faster(uint32_t rate) {
  return host::input::faster_watch_rate(rate);
}
EMSCRIPTEN_KEEPALIVE uint32_t torma_watch_slower(uint32_t rate) {
  return host::input::slower_watch_rate(rate);
}
// The pass that going back from `pass` plays again up to.
EMSCRIPTEN_KEEPALIVE uint32_t torma_watch_pass_back(uint32_t pass) {
  return host::input::pass_back_from(pass);
}
// What a key (its USB HID usage) does while a replay plays: a watch_action.
EMSCRIPTEN_KEEPALIVE int torma_watch_action(uint16_t usage) {
  return static_cast<int>(host::input::watch_action_for_usage(usage));
}
}
