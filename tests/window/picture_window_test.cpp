#include "host/window/picture_window.h"

#include <gtest/gtest.h>

#include "temp_directory.h"

namespace host::window {
namespace {

TEST(window_scale, FitsTheScreenAndAnAskedScaleOnlyIfItFits) {
  struct row {
    int wanted, width, height;
    chosen_scale chosen;
    int frame_width = 0, frame_height = 0;
  };
  const row rows[] = {
      {0, 1920, 1080, {4, false}},         // the height limits
      {0, 1280, 1024, {3, false}},         //
      {0, 3840, 2160, {8, false}},         //
      {0, 1024, 768, {2, false}},          //
      {0, 640, 480, {1, false}},           // too small for 2 with a frame
      {0, 200, 100, {1, false}},           // never below 1
      {2, 640, 480, {2, false}},           // asked for and fits exactly: as asked
      {4, 1920, 1080, {4, false}},         //
      {5, 1280, 1024, {3, true}},          // 1600x1200 is off the screen
      {5, 1600, 1199, {4, true}},          // a row short
      {3, 640, 480, {1, true}},            //
      {5, 1600, 1200, {5, false}},         // no frame: as tall as the screen fits
      {5, 1600, 1200, {4, true}, 4, 24},   // a title bar would push it off the bottom
      {5, 1604, 1224, {5, false}, 4, 24},  // and with room for it, it stays
      {4, 1280, 984, {3, true}, 0, 25},    // a row short with the frame
  };
  for (const row& r : rows) {
    EXPECT_EQ(window_scale(r.wanted, r.width, r.height, r.frame_width, r.frame_height), r.chosen)
        << r.wanted << " on " << r.width << "x" << r.height;
  }
}

TEST(four_by_three_area, TheLargestFourByThreeCentred) {
  struct row {
    int output_width, output_height;
    screen_area expected;
  };
  const row rows[] = {
      {640, 480, {0, 0, 640, 480}},
      {960, 720, {0, 0, 960, 720}},
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
  };
  for (const row& r : rows) {
    EXPECT_EQ(four_by_three_area(r.output_width, r.output_height), r.expected)
        << r.output_width << "x" << r.output_height;
  }
}

TEST(prescale_for, SharpBlowsUpByTheWholeFactorsThatFitAndTheOthersNot) {
  struct row {
    picture_filter filter;
    screen_area area;
    int picture_width, picture_height;
    prescale expected;
  };
  const row rows[] = {
      {picture_filter::sharp, {0, 0, 960, 720}, 320, 240, {3, 3}},  // exact: no blending left
      {picture_filter::sharp, {0, 0, 960, 720}, 320, 200, {3, 3}},  // 3.6 rows: 3, the rest linear
      {picture_filter::sharp, {0, 0, 960, 720}, 720, 400, {1, 1}},  // text: less than 2
      {picture_filter::sharp, {240, 0, 1440, 1080}, 720, 400, {2, 2}},
      {picture_filter::sharp, {0, 0, 1000, 750}, 320, 240, {3, 3}},
      {picture_filter::sharp, {0, 0, 200, 150}, 320, 240, {1, 1}},  // smaller: never below 1
      {picture_filter::nearest, {0, 0, 960, 720}, 320, 240, {1, 1}},
      {picture_filter::linear, {0, 0, 960, 720}, 320, 240, {1, 1}},
  };
  for (const row& r : rows) {
    EXPECT_EQ(prescale_for(r.filter, r.area, r.picture_width, r.picture_height), r.expected)
        << static_cast<int>(r.filter) << ": " << r.picture_width << "x" << r.picture_height
        << " in " << r.area.width << "x" << r.area.height;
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
      {640, 480, 320, 200, {0, 40, 640, 400}},        // 2 and 2
      {640, 400, 320, 200, {160, 100, 320, 200}},     // 2 would not fit the pond
      {300, 200, 320, 240, {-10, -20, 320, 240}},     // too small: one to one, cut
      // The title and the pond share the columns that fit both: at 960x720
      // the title's 3 columns would need 4 rows a pixel, 800 in all.
      {960, 720, 320, 240, {160, 120, 640, 480}},
      {960, 720, 320, 200, {160, 160, 640, 400}},
      {960, 720, 720, 400, {120, 160, 720, 400}},  // the text screen: its own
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
