// --capture's list: pass numbers and the two text screens.
#include <gtest/gtest.h>

#include "host/cli/options.h"

namespace {

TEST(capture_list, TakesPassesAndTheWordsStartAndEnd) {
  struct list_case {
    const char* text;
    bool valid;
    std::set<uint32_t> passes;
    bool start, end;
  };
  const list_case cases[] = {
      {"0,1,250", true, {0, 1, 250}, false, false},
      {"start,0,250,end", true, {0, 250}, true, true},
      {"end", true, {}, false, true},
      {"3,start", true, {3}, true, false},
      {"start,", false, {}, false, false},
      {"start,ending", false, {}, false, false},
      {"Start", false, {}, false, false},
      {"1,,2", false, {}, false, false},
  };
  for (const auto& c : cases) {
    host::options o;
    EXPECT_EQ(host::parse_capture_list(c.text, o), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(o.capture_passes, c.passes) << c.text;
    EXPECT_EQ(o.capture_start_screen, c.start) << c.text;
    EXPECT_EQ(o.capture_end_screen, c.end) << c.text;
  }
}

}  // namespace
