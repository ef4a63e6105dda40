/*
 * Checks the two ways a program learns of keys: the port, which shows the last byte sent, and the
 * buffer of keystrokes, which holds sixteen and is read oldest first. A press feeds both; a
 * release or a raw byte changes the port alone.
 */
#include "pc/model/keyboard.h"

#include <gtest/gtest.h>

namespace pc::model {
namespace {

TEST(keyboard, PortShowsTheLastByteWithBreakCodesFlagged) {
  keyboard keys;
  EXPECT_EQ(keys.port_byte(), 0);
  keys.press(0x1E, 'a');
  EXPECT_EQ(keys.port_byte(), 0x1E);
  keys.release(0x1E);
  // A release sends the scan code with bit 7 set: 0x1E | 0x80 is 0x9E.
  EXPECT_EQ(keys.port_byte(), 0x9E);
  keys.deliver_byte(0xE0);
  EXPECT_EQ(keys.port_byte(), 0xE0);
  keys.release(0x48);
  EXPECT_EQ(keys.port_byte(), 0xC8);
  // Only presses reach the buffer.
  EXPECT_EQ(keys.take_key(), 0x1E61);
  EXPECT_FALSE(keys.key_waiting());
}

TEST(keyboard, KeystrokesComeOutOldestFirst) {
  keyboard keys;
  keys.press(0x1E, 'a');
  keys.press(0x30, 'b');
  keys.press(0x01, 0x1B);
  EXPECT_TRUE(keys.key_waiting());
  // A keystroke is the scan code in the high byte and the character in the low one: 0x1E and 'a'
  // (0x61).
  EXPECT_EQ(keys.take_key(), 0x1E61);
  EXPECT_EQ(keys.take_key(), 0x3062);
  EXPECT_EQ(keys.take_key(), 0x011B);
  EXPECT_FALSE(keys.key_waiting());
  // An empty buffer gives 0.
  EXPECT_EQ(keys.take_key(), 0);
}

TEST(keyboard, KeepsOrderAsTheBufferWrapsRound) {
  keyboard keys;
  for (int i = 0; i < 10; ++i) keys.press(0x10, static_cast<uint8_t>(i));
  // Ten in and ten out move the start of the buffer on, so the sixteen that follow must run past
  // its end.
  for (int i = 0; i < 10; ++i) keys.take_key();
  for (int i = 0; i < 16; ++i) keys.press(0x20, static_cast<uint8_t>(i));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(keys.take_key(), 0x2000 | i) << "keystroke " << i;
  EXPECT_EQ(keys.take_key(), 0);
}

TEST(keyboard, APressIntoAFullBufferIsDroppedButReachesThePort) {
  keyboard keys;
  for (int i = 0; i < 16; ++i) keys.press(0x02, static_cast<uint8_t>('0' + i));
  keys.press(0x2C, 'z');
  EXPECT_EQ(keys.port_byte(), 0x2C);
  EXPECT_EQ(keys.take_key(), 0x0230);  // the first is still first
  keys.press(0x2D, 'x');               // room again
  for (int i = 1; i < 16; ++i) EXPECT_EQ(keys.take_key(), 0x0230 + i);
  EXPECT_EQ(keys.take_key(), 0x2D78);
  EXPECT_FALSE(keys.key_waiting());
}

}  // namespace
}  // namespace pc::model
