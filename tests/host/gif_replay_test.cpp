#include "host/output/gif_replay.h"

#include <gtest/gtest.h>

#include "decoded_gif.h"
#include "temp_directory.h"

namespace {

using pc::model::indexed_picture;
using pc::model::rgb;
using test_support::decode_gif;
using test_support::temp_directory;

constexpr uint64_t ms = 1'000'000;

indexed_picture filled(int rows, uint8_t index) {
  indexed_picture picture;
  picture.width = 320;
  picture.height = rows;
  picture.indices.assign(static_cast<std::size_t>(320 * rows), index);
  for (std::size_t i = 0; i < 256; ++i) {
    picture.palette[i] = {static_cast<uint8_t>(i), 40, static_cast<uint8_t>(255 - i)};
  }
  return picture;
}

indexed_picture with_block(indexed_picture picture, int left, int top, uint8_t index) {
  for (int y = top; y < top + 10; ++y) {
    for (int x = left; x < left + 20; ++x) {
      picture.indices[static_cast<std::size_t>(y * 320 + x)] = index;
    }
  }
  return picture;
}

// The canvas a picture gives: a shorter one centred between rows of its
// colour 0.
std::vector<rgb> canvas_of(const indexed_picture& picture) {
  std::vector<rgb> canvas(320 * 240, picture.palette[0]);
  const int top = (240 - picture.height) / 2;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < 320; ++x) {
      canvas[static_cast<std::size_t>((top + y) * 320 + x)] = picture.palette[picture.at(x, y)];
    }
  }
  return canvas;
}

TEST(gif_replay, EachPictureIsShownFromItsTimeToTheNext) {
  const indexed_picture title = filled(200, 7);
  const indexed_picture page = filled(240, 9);
  const indexed_picture block = with_block(page, 40, 100, 10);
  indexed_picture recoloured = block;
  recoloured.palette[10] = {1, 2, 3};
  const indexed_picture brief = page;
  const indexed_picture moved = with_block(recoloured, 200, 30, 10);
  struct shown {
    uint64_t time;
    const indexed_picture* picture;
  };
  const uint64_t start = 5'000 * ms;  // the run's clock does not start at the title
  const shown timeline[] = {
      {start, &title},
      {start + 123 * ms, &page},
      {start + 250 * ms, &block},
      {start + 400 * ms, &recoloured},
      {start + 456 * ms, &brief},  // replaced within a hundredth: never seen
      {start + 461 * ms, &moved},
      {start + 700 * ms, &moved},  // the same picture again: no new frame
      {start + 800 * ms, &page},   // back to the first palette
  };
  struct expected_frame {
    const indexed_picture* picture;
    int delay;
    int left, top, width, height;
  };
  const expected_frame expected[] = {
      {&title, 12, 0, 0, 320, 240},  {&page, 13, 0, 0, 320, 240},
      {&block, 15, 40, 100, 20, 10}, {&recoloured, 6, 40, 100, 20, 10},
      {&moved, 34, 200, 30, 20, 10}, {&page, 20, 40, 30, 180, 80},
  };

  temp_directory work;
  const auto file = work.path() / "run.gif";
  {
    host::gif_replay replay(file);
    for (const shown& s : timeline) replay.show(s.time, *s.picture);
    replay.finish(start + 1004 * ms);
    replay.commit();
  }
  const auto frames = decode_gif(file);
  ASSERT_EQ(frames.size(), std::size(expected));
  int total = 0;
  for (std::size_t n = 0; n < frames.size(); ++n) {
    const expected_frame& e = expected[n];
    SCOPED_TRACE(n);
    EXPECT_EQ(frames[n].delay, e.delay);
    EXPECT_TRUE(frames[n].canvas == canvas_of(*e.picture));
    EXPECT_TRUE(frames[n].palette == e.picture->palette);
    EXPECT_EQ((std::array{frames[n].left, frames[n].top, frames[n].width, frames[n].height}),
              (std::array{e.left, e.top, e.width, e.height}));
    total += frames[n].delay;
  }
  EXPECT_EQ(total, 100);  // 1.004 s
}

TEST(gif_replay, DelaysCarryWhatTheirRoundingLeftSoTheyAddUpToTheRun) {
  // Pictures 25 ms apart: two and a half hundredths each, shown as 3, 2, 3, 2.
  temp_directory work;
  const auto file = work.path() / "steady.gif";
  {
    host::gif_replay replay(file);
    for (uint64_t n = 0; n < 4; ++n) {
      replay.show(n * 25 * ms, filled(240, static_cast<uint8_t>(3 + n % 2)));
    }
    replay.finish(100 * ms);
    replay.commit();
  }
  std::vector<int> delays;
  for (const auto& frame : decode_gif(file)) delays.push_back(frame.delay);
  EXPECT_EQ(delays, (std::vector<int>{3, 2, 3, 2}));
}

TEST(gif_replay, APictureLongerThanOneDelayGoesOnInFurtherFrames) {
  temp_directory work;
  const auto file = work.path() / "long.gif";
  host::gif_replay replay(file);
  replay.show(0, filled(240, 3));
  replay.finish(1000'000 * ms);
  replay.commit();
  const auto frames = decode_gif(file);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].delay, 65535);
  EXPECT_EQ(frames[1].delay, 100'000 - 65535);
  EXPECT_TRUE(frames[1].canvas == canvas_of(filled(240, 3)));
}

// Another index of the same colour is no change: a picture that only
// repaints in it is no frame, and a frame's rectangle leaves it out.
TEST(gif_replay, AnIndexOfTheSameColourChangesNothing) {
  indexed_picture page = filled(240, 9);
  page.palette[11] = page.palette[9];
  const indexed_picture repainted = with_block(page, 40, 100, 11);
  const indexed_picture moved = with_block(repainted, 200, 30, 10);
  temp_directory work;
  const auto file = work.path() / "same.gif";
  {
    host::gif_replay replay(file);
    replay.show(0, page);
    replay.show(100 * ms, repainted);
    replay.show(300 * ms, moved);
    replay.finish(400 * ms);
    replay.commit();
  }
  const auto frames = decode_gif(file);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].delay, 30);
  EXPECT_EQ((std::array{frames[1].left, frames[1].top, frames[1].width, frames[1].height}),
            (std::array{200, 30, 20, 10}));
  EXPECT_TRUE(frames[1].canvas == canvas_of(moved));
}

// Only a committed replay takes its name; until then, and without one, the
// folder holds what it held, and no temporary file stays.
TEST(gif_replay, TheFileTakesItsNameOnlyWhenCommitted) {
  temp_directory work;
  const auto file = work.path() / "run.gif";
  const auto only = [&work](std::vector<std::string> expected) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names == expected;
  };
  {
    host::gif_replay replay(file);
    replay.show(0, filled(240, 3));
    replay.show(100 * ms, filled(240, 4));
    replay.finish(200 * ms);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a finished replay is not yet named";
  }
  EXPECT_TRUE(only({})) << "never committed";
  {
    host::gif_replay replay(file);
    replay.finish(100 * ms);  // nothing was shown
    replay.commit();
  }
  EXPECT_TRUE(only({}));
  {
    host::gif_replay replay(file);
    replay.show(0, filled(240, 3));
    replay.finish(100 * ms);
    replay.commit();
  }
  EXPECT_TRUE(only({"run.gif"}));
  EXPECT_THROW(host::gif_replay(work.path() / "missing" / "run.gif"), std::runtime_error);
}

// A run stopped while frames are still being made and compressed (a signal,
// a failed trace) drops its replay at once: no file, nothing left behind.
TEST(gif_replay, ADroppedReplayLeavesNothingWhateverItWasDoing) {
  temp_directory work;
  {
    host::gif_replay replay(work.path() / "run.gif");
    for (uint64_t n = 0; n < 40; ++n) {
      replay.show(n * 100 * ms, with_block(filled(240, 3), static_cast<int>(n * 7), 50, 9));
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(work.path()));
}

}  // namespace
