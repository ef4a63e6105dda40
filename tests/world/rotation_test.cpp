/*
 * Checks rotate_sprite40, which turns a 40 by 40 sprite by an angle in radians into a second
 * buffer. The tests fill the source, turn it, and look at the destination either pixel by pixel or
 * through the list of its non-zero pixels. Both buffers are file-wide and keep their contents
 * between tests, so each test fills the source itself, and presets the destination where old
 * contents could hide a mistake.
 */
#include <gtest/gtest.h>

#include "game_test.h"
#include "world/rotation.h"

namespace {

using rotation_test = game_test;

game::sprite40 source;
game::sprite40 turned;

// Lists coordinates row by row from the top, so an expected list must be in that order too.
std::vector<std::pair<int, int>> non_zero_pixels() {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (turned[x + 40 * y] != 0) found.emplace_back(x, y);
    }
  }
  return found;
}

TEST_F(rotation_test, AngleZeroShiftsThePictureOneUpAndLeft) {
  // Values run from 1 to 251, so none is zero, and pixels next to each other across or down
  // differ, which makes a shift by one visible.
  for (int k = 0; k < 1600; ++k) source[k] = static_cast<uint8_t>(k % 251 + 1);
  run([] { game::rotate_sprite40(source, turned, 0.0); });
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The last column and row have no neighbour to take from and repeat the edge: turned (39,
      // 39) equals source (39, 39).
      ASSERT_EQ(turned[x + 40 * y], source[std::min(x + 1, 39) + 40 * std::min(y + 1, 39)])
          << x << "," << y;
    }
  }
}

TEST_F(rotation_test, APixelAboveTheCentreTurnsCounterClockwise) {
  struct turn_case {
    double angle;
    std::pair<int, int> lands_at;
  };
  // The pixel starts at (20, 5), above the centre. A quarter turn takes it to the left side and
  // half a turn to the bottom; the list must hold that one pixel and no other.
  const turn_case cases[] = {{0.0, {19, 4}}, {1.5699999999999998, {4, 20}}, {3.14, {20, 35}}};
  for (const auto& c : cases) {
    std::fill(std::begin(source), std::end(source), uint8_t{0});
    source[20 + 40 * 5] = 7;
    run([&c] { game::rotate_sprite40(source, turned, c.angle); });
    EXPECT_EQ(non_zero_pixels(), (std::vector<std::pair<int, int>>{c.lands_at})) << c.angle;
  }
}

TEST_F(rotation_test, AFullSourceFillsAtRightAnglesAndLeavesCornersBetween) {
  std::fill(std::begin(source), std::end(source), uint8_t{4});
  for (double angle :
       {0.0, 1.5699999999999998, -1.5699999999999998, 3.14, -3.14, 4.71, -4.71, 6.28, -6.28}) {
    // Cleared for every angle, so that pixels left by the turn before cannot make up the count of
    // 1600.
    std::fill(std::begin(turned), std::end(turned), uint8_t{0});
    run([angle] { game::rotate_sprite40(source, turned, angle); });
    EXPECT_EQ(non_zero_pixels().size(), 1600u) << angle;
  }
  // Preset to 9 so that a zero in a corner proves the turn wrote it there.
  std::fill(std::begin(turned), std::end(turned), uint8_t{9});
  run([] { game::rotate_sprite40(source, turned, 0.5233333333333333); });
  for (int corner : {0, 39, 40 * 39, 1599}) EXPECT_EQ(turned[corner], 0) << corner;
}

TEST_F(rotation_test, PixelsTurnedPastAnEdgeAreStampedOnIt) {
  // At an eighth of a turn the top of the last column lands above the
  // sprite; the last of those pixels stamped, at the top edge, stay there.
  std::fill(std::begin(source), std::end(source), uint8_t{0});
  // Column 39, rows 0 to 3: the top right corner of the source.
  for (int y = 0; y < 4; ++y) source[39 + 40 * y] = 9;
  run([] { game::rotate_sprite40(source, turned, 0.7853981633974483); });
  // Indices below 40 are the top row, so these are its columns 19 to 21.
  EXPECT_EQ(turned[19], 9);
  EXPECT_EQ(turned[20], 9);
  EXPECT_EQ(turned[21], 0);
}

TEST_F(rotation_test, AnEmptySourceClearsTheDestination) {
  std::fill(std::begin(source), std::end(source), uint8_t{0});
  std::fill(std::begin(turned), std::end(turned), uint8_t{5});
  run([] { game::rotate_sprite40(source, turned, 2.0); });
  EXPECT_TRUE(non_zero_pixels().empty());
}

}  // namespace
