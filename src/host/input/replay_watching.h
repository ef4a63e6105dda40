// The rules for watching a replay (a script, a recording, a shared run),
// one set for the window and the page: the rates it plays at, a step of one
// pass, going back and how far, where a watch starts, and what a key does
// while it plays. Pure arithmetic on passes and rates.
#pragma once

#include <cstdint>

namespace host::input {

// Rates are thousandths of the replay's own pace. A watch starts at the
// first pass, at its own pace, going on (not paused).
inline constexpr uint32_t own_watch_rate = 1000;

// The next rate up or down the range (an eighth to sixteen times, doubling
// at each step); at the end of the range it stays there. A rate between two
// of the range goes to the next one in that direction.
uint32_t faster_watch_rate(uint32_t rate);
uint32_t slower_watch_rate(uint32_t rate);

// Going back lands this pass: ten passes (about a second of the game)
// before `pass`, or the first pass. Paused or not, it stays so.
uint32_t pass_back_from(uint32_t pass);

// What a key does while a replay plays. A step plays one pass and pauses
// again, and only while paused; going back (to a pass or to the start)
// keeps the pause as it was.
enum class watch_action : int { none, step, back, from_start, faster, slower };

// By the key's USB HID usage: Right or `.` steps, Left or `,` goes back,
// Home goes to the start, `=` (the `+` key) or the pad's + is faster, `-`
// or the pad's - slower. Any other key is none of these.
watch_action watch_action_for_usage(uint16_t usage);

}  // namespace host::input
