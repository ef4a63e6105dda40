#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/input/key_feed.h"
#include "host/keys/scan_codes.h"
#include "host/keys/typematic.h"
#include "host/script/script.h"
#include "host/script/script_writer.h"
#include "usb_usages.h"

namespace host::input {
namespace {

// Script text is easier to read in a failure than event fields, and it shows the order of prefix
// and code.
std::vector<std::string> lines(const std::vector<script_event>& events) {
  std::vector<std::string> text;
  for (const script_event& event : events) text.push_back(format_event(event));
  return text;
}

using list = std::vector<std::string>;

TEST(scan_codes, HostKeysSendSet1CodesWithTheGreyPrefix) {
  struct row {
    uint16_t host;
    list press;
    list release;
  };
  const std::vector<row> rows = {
      {usb::escape, {"0 esc down"}, {"0 esc up"}},
      {usb::left, {"0 byte 0xE0", "0 left down"}, {"0 byte 0xE0", "0 left up"}},
      {usb::right, {"0 byte 0xE0", "0 right down"}, {"0 byte 0xE0", "0 right up"}},
      {usb::up, {"0 byte 0xE0", "0 up down"}, {"0 byte 0xE0", "0 up up"}},
      {usb::down, {"0 byte 0xE0", "0 down down"}, {"0 byte 0xE0", "0 down up"}},
      // The numeric pad's arrows are the same keys without the prefix.
      {usb::keypad_4, {"0 left down"}, {"0 left up"}},
      {usb::keypad_8, {"0 up down"}, {"0 up up"}},
      {usb::space, {"0 space down"}, {"0 space up"}},
      {usb::enter, {"0 enter down"}, {"0 enter up"}},
      {usb::keypad_enter, {"0 byte 0xE0", "0 enter down"}, {"0 byte 0xE0", "0 enter up"}},
      {usb::a, {"0 0x1E down"}, {"0 0x1E up"}},
      {usb::f12, {"0 0x58 down"}, {"0 0x58 up"}},
      {usb::delete_key, {"0 byte 0xE0", "0 0x53 down"}, {"0 byte 0xE0", "0 0x53 up"}},
      // Shift keys leave no keystroke in the BIOS buffer: bytes on the port only.
      {usb::left_shift, {"0 byte 0x2A"}, {"0 byte 0xAA"}},
      {usb::left_alt, {"0 byte 0x38"}, {"0 byte 0xB8"}},
      {usb::right_control, {"0 byte 0xE0", "0 byte 0x1D"}, {"0 byte 0xE0", "0 byte 0x9D"}},
      {usb::caps_lock, {"0 byte 0x3A"}, {"0 byte 0xBA"}},
  };
  // A release sent as a raw byte is the make code with its top bit set: 0x2A becomes 0xAA and 0x1D
  // becomes 0x9D. Keys with a prefix send 0xE0 before the release too. The pass is 0 throughout,
  // as the events have not been through a feed yet.
  for (const row& r : rows) {
    SCOPED_TRACE(r.host);
    const auto key = pc_key_for_usage(r.host);
    // Asserted, because the key is dereferenced right below.
    ASSERT_TRUE(key);
    EXPECT_EQ(lines(key_events(*key, true)), r.press);
    EXPECT_EQ(lines(key_events(*key, false)), r.release);
  }
}

TEST(scan_codes, KeysAPcKeyboardLacksSendNothing) {
  for (const uint16_t host : {usb::f13, usb::mute, usb::left_gui}) {
    EXPECT_FALSE(pc_key_for_usage(host)) << host;
  }
}

// One millisecond in nanoseconds, the unit of all times here.
constexpr uint64_t ms = 1'000'000;
const pc_key left = *pc_key_for_usage(usb::left);
const pc_key up = *pc_key_for_usage(usb::up);

// The repeats a typematic sends when asked every millisecond up to `until`.
std::vector<std::pair<uint64_t, uint8_t>> repeats(typematic& keyboard, uint64_t from,
                                                  uint64_t until) {
  std::vector<std::pair<uint64_t, uint8_t>> sent;
  // Asks once per millisecond and notes the time of each answer, so a repeat due between two steps
  // appears at the next whole one.
  for (uint64_t t = from; t <= until; t += ms) {
    if (const auto key = keyboard.repeat_due(t)) sent.emplace_back(t / ms, key->make_code);
  }
  return sent;
}

TEST(typematic, AHeldKeyRepeatsAfterTheDelayAtTheRate) {
  // The first value is the delay before the first repeat, the second the time between repeats.
  typematic keyboard({500 * ms, 100 * ms});
  keyboard.press(left, 0);
  // The asking stops at 799 ms, one step before the repeat due at 800.
  EXPECT_EQ(repeats(keyboard, 0, 799 * ms),
            (std::vector<std::pair<uint64_t, uint8_t>>{{500, 0x4B}, {600, 0x4B}, {700, 0x4B}}));
  keyboard.release(left);
  EXPECT_TRUE(repeats(keyboard, 800 * ms, 2000 * ms).empty());
}

TEST(typematic, ByDefaultAHeldKeyRepeatsAsAPcKeyboardDoes) {
  // A PC keyboard's power-on typematic: the first repeat after 500 ms, then
  // 10.9 a second.
  typematic keyboard;
  keyboard.press(left, 0);
  // 10.9 a second is one about every 91.7 ms: due at 591.7 and 683.5, seen at the whole
  // milliseconds 592 and 684.
  EXPECT_EQ(repeats(keyboard, 0, 700 * ms),
            (std::vector<std::pair<uint64_t, uint8_t>>{{500, 0x4B}, {592, 0x4B}, {684, 0x4B}}));
}

TEST(typematic, OnlyTheKeyPressedLastRepeats) {
  typematic keyboard({500 * ms, 100 * ms});
  keyboard.press(left, 0);
  // The delay starts again at 300 ms, so Up first repeats at 800 and not at the 500 that Left
  // would have had.
  keyboard.press(up, 300 * ms);  // the new key takes over, with a fresh delay
  keyboard.release(left);        // releasing the other key leaves it repeating
  EXPECT_EQ(repeats(keyboard, 0, 900 * ms),
            (std::vector<std::pair<uint64_t, uint8_t>>{{800, 0x48}, {900, 0x48}}));
  // Up released while Left is still held: nothing repeats any more.
  keyboard.press(left, 1000 * ms);
  keyboard.press(up, 1100 * ms);
  keyboard.release(up);
  // Releasing the repeating key ends the repeats; they do not fall back to Left, which is still
  // down.
  EXPECT_TRUE(repeats(keyboard, 1000 * ms, 3000 * ms).empty());
}

TEST(typematic, RepeatsMissedInAStallAreNotMadeUp) {
  typematic keyboard({500 * ms, 100 * ms});
  keyboard.press(left, 0);
  // By 2000 ms many repeats have passed unasked, yet only one is given. The next is counted from
  // this answer, so 2099 is too early and 2100 is due.
  EXPECT_TRUE(keyboard.repeat_due(2000 * ms));
  EXPECT_FALSE(keyboard.repeat_due(2000 * ms));
  EXPECT_FALSE(keyboard.repeat_due(2099 * ms));
  EXPECT_TRUE(keyboard.repeat_due(2100 * ms));
  keyboard.stop();
  EXPECT_FALSE(keyboard.repeat_due(5000 * ms));
}

const std::vector<script_event> space_down = key_events(*pc_key_for_usage(usb::space), true);
const std::vector<script_event> space_up = key_events(*pc_key_for_usage(usb::space), false);

TEST(key_feed, EventsReachTheGameWithThePassThatFollowsThem) {
  key_feed feed;
  EXPECT_TRUE(feed.take_before_pass(1).empty());
  // Queued events have no pass of their own yet; all of them get the number given when they are
  // taken.
  feed.queue(key_events(left, true));
  feed.queue(space_down);
  EXPECT_EQ(lines(feed.take_before_pass(7)), (list{"7 byte 0xE0", "7 left down", "7 space down"}));
  EXPECT_TRUE(feed.empty());
  // Taking empties the queue, so a later pass does not get the same keys again.
  EXPECT_TRUE(feed.take_before_pass(8).empty());
}

TEST(key_feed, TheTitleGetsKeysAfterTheWaitsAReplayMakes) {
  key_feed feed;
  const uint64_t first_poll = 3'000 * ms;
  // The first poll starts the clock for the waits, even with nothing queued.
  EXPECT_TRUE(feed.take_at_title_poll(first_poll).empty());
  feed.queue(key_events(*pc_key_for_usage(usb::left_shift), true));
  // 1234.5 ms after the first poll: held back to a whole millisecond.
  const uint64_t arrival = first_poll + 1'234'500'000;
  EXPECT_TRUE(feed.take_at_title_poll(arrival).empty());
  // The key was first seen at 1234.5 ms, which rounds up to 1235. At 1234.9 it is still held back,
  // because a replay waits whole milliseconds and could not deliver it then.
  EXPECT_TRUE(feed.take_at_title_poll(first_poll + 1'234'900'000).empty());
  const uint64_t delivered = first_poll + 1'235'010'000;
  // Delivered at 1235.01 ms, written as 1.235: the recorded wait is never longer than the time
  // that really passed.
  EXPECT_EQ(lines(feed.take_at_title_poll(delivered)), (list{"0 wait 1.235", "0 byte 0x2A"}));
  // The next wait counts from that delivery.
  feed.queue(space_down);
  feed.queue(space_up);
  EXPECT_TRUE(feed.take_at_title_poll(delivered + 499'990'000).empty());
  // 499.99 ms after the last delivery is too early, 500 is enough. Both events come out together
  // behind a single wait, in the order they were queued.
  EXPECT_EQ(lines(feed.take_at_title_poll(delivered + 500'000'000)),
            (list{"0 wait 0.500", "0 space down", "0 space up"}));
}

TEST(key_feed, AKeyBeforeTheFirstPollEndsTheTitleUnwaited) {
  key_feed feed;
  feed.queue(space_down);
  // No earlier poll exists to measure from, so there is no wait line before the key.
  EXPECT_EQ(lines(feed.take_at_title_poll(5 * ms)), (list{"0 space down"}));
}

}  // namespace
}  // namespace host::input
