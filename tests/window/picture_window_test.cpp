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
