#include "host/window/picture_window.h"

#include <gtest/gtest.h>

#include "temp_directory.h"

namespace host::window {
namespace {

TEST(window_scale, FitsTheScreenUnlessAScaleIsAskedFor) {
  struct row {
    int wanted, width, height, scale;
  };
  const row rows[] = {
      {0, 1920, 1080, 4},  // the height limits
      {0, 1280, 1024, 3},  //
      {0, 3840, 2160, 8},  //
      {0, 1024, 768, 2},   //
      {0, 640, 480, 1},    // too small for 2 with a frame
      {0, 200, 100, 1},    // never below 1
      {3, 640, 480, 3},    // asked for: as asked
  };
  for (const row& r : rows) {
    EXPECT_EQ(window_scale(r.wanted, r.width, r.height), r.scale)
        << r.wanted << " on " << r.width << "x" << r.height;
  }
}

TEST(integer_area, WholeMultiplesNearestFourByThreeThatFitCentred) {
  struct row {
    int output_width, output_height, picture_width, picture_height;
    screen_area expected;
  };
  const row rows[] = {
      {640, 480, 320, 240, {0, 0, 640, 480}},
      {1000, 700, 320, 240, {180, 110, 640, 480}},    // the height limits
      {1920, 1080, 320, 240, {320, 60, 1280, 960}},   //
      {1920, 1080, 320, 200, {320, 40, 1280, 1000}},  // the title: 4 columns, 5 rows a pixel
      {1600, 1200, 320, 200, {0, 0, 1600, 1200}},     // 5 and 6: exactly 4:3
      {960, 1000, 320, 200, {0, 100, 960, 800}},      // 3 and 4
      {640, 400, 320, 200, {0, 0, 640, 400}},         // 2 and 2
      {300, 200, 320, 240, {-10, -20, 320, 240}},     // too small: one to one, cut
  };
  for (const row& r : rows) {
    EXPECT_EQ(integer_area(r.output_width, r.output_height, r.picture_width, r.picture_height),
              r.expected)
        << r.picture_width << "x" << r.picture_height << " in " << r.output_width << "x"
        << r.output_height;
  }
}

TEST(next_screenshot, TakesTheFirstFreeNumber) {
  test_support::temp_directory directory;
  EXPECT_EQ(next_screenshot(directory.path()).filename(), "torma-0001.png");
  directory.write("torma-0001.png", {1});
  directory.write("torma-0002.png", {1});
  directory.write("torma-0004.png", {1});
  EXPECT_EQ(next_screenshot(directory.path()).filename(), "torma-0003.png");
}

}  // namespace
}  // namespace host::window
