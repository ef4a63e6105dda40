#include <gtest/gtest.h>

#include "game/play.h"
#include "game_test.h"
#include "world/steering.h"

namespace {

class steering_test : public game_test {
 protected:
  steering_test() {
    game::set_starting_values();
    state().torm_sprite[20 + 40 * 5] = 7;
  }
  // One pass of steering with `byte` in the keyboard port.
  void steer_with(uint8_t byte, int passes = 1) {
    // Delivered once and left in the port, so each further pass reads the same byte and acts on it
    // again, like a key held down.
    machine().keys().deliver_byte(byte);
    for (int i = 0; i < passes; ++i) run([] { game::handle_input(); });
  }
};

TEST_F(steering_test, EachKeyHasItsOneAction) {
  struct key_case {
    uint8_t byte;
    uint8_t game_over;
    double heading;
    int16_t speed;
  };
  const key_case cases[] = {
      {0x01, 1, 0.0, 0},
      {0x4B, 0, 0.5233333333333333, 0},
      {0x4D, 0, -0.5233333333333333, 0},
      {0x50, 0, 0.0, -1},
      {0x48, 0, 0.0, 1},
      // Release codes, prefixes and other keys do nothing.
      {0x81, 0, 0.0, 0},
      {0xCB, 0, 0.0, 0},
      {0xCD, 0, 0.0, 0},
      {0xD0, 0, 0.0, 0},
      {0xC8, 0, 0.0, 0},
      {0xE0, 0, 0.0, 0},
      {0x39, 0, 0.0, 0},
  };
  // Flag, heading and speed are reset for each case, so one key's effect cannot pass for the next
  // one's.
  for (const auto& c : cases) {
    state().game_over = 0;
    state().heading = 0.0;
    state().speed = 0;
    steer_with(c.byte);
    // The byte is widened to int because a uint8_t would print as a character.
    EXPECT_EQ(state().game_over, c.game_over) << int{c.byte};
    EXPECT_EQ(state().heading, c.heading) << int{c.byte};
    EXPECT_EQ(state().speed, c.speed) << int{c.byte};
  }
}

// One step a pass from rest, held at 20 either way: the pass that would
// reach 21 is the first the limit stops.
TEST_F(steering_test, SpeedClimbsAndFallsToItsLimits) {
  struct limit_case {
    uint8_t key;
    int passes;
    int16_t speed;
  };
  const limit_case cases[] = {{0x48, 1, 1},    {0x48, 19, 19}, {0x48, 20, 20},  {0x48, 21, 20},
                              {0x48, 45, 20},  {0x50, 1, -1},  {0x50, 19, -19}, {0x50, 20, -20},
                              {0x50, 21, -20}, {0x50, 45, -20}};
  for (const auto& c : cases) {
    state().speed = 0;
    steer_with(c.key, c.passes);
    EXPECT_EQ(state().speed, c.speed) << int{c.key} << " held for " << c.passes << " passes";
  }
  state().speed = 20;
  steer_with(0x50, 40);
  EXPECT_EQ(state().speed, -20) << "from one limit to the other";
}

TEST_F(steering_test, ThirteenTurnsWrapTheHeadingToZero) {
  // A turn is 0.5233, so twelve make 6.28, which is still allowed. The thirteenth would pass it
  // and gives exactly 0, not 0.5233.
  steer_with(0x4B, 12);
  EXPECT_EQ(state().heading, 6.28);
  steer_with(0x4B);
  EXPECT_EQ(state().heading, 0.0);
  steer_with(0x4D, 12);
  EXPECT_EQ(state().heading, -6.28);
  steer_with(0x4D);
  EXPECT_EQ(state().heading, 0.0);
}

TEST_F(steering_test, OnlyTurnsReRotateTheSprite) {
  steer_with(0x48);
  // The marked pixel at (20, 5) lands on (19, 4) at heading 0, so a zero here means that no
  // rotation has run.
  EXPECT_EQ(state().torm_rotated[19 + 40 * 4], 0);
  steer_with(0x4B, 13);  // back at heading 0
  EXPECT_EQ(state().torm_rotated[19 + 40 * 4], 7);
}

TEST_F(steering_test, EveryReadEmptiesTheKeyBuffer) {
  // Five waiting keys and a single pass: the pass must drain them all, not just one.
  for (int i = 0; i < 5; ++i) machine().keys().press(0x1E, 'a');
  steer_with(0x1E);
  EXPECT_FALSE(machine().keys().key_waiting());
}

}  // namespace
