// --capture's list: pass numbers and the two text screens.
#include <gtest/gtest.h>

#include "host/script/setting_values.h"

namespace {

// A valid list is checked by its set of passes and its two flags, a refused one by its whole
// message, which quotes the full text and not just the item that failed.
TEST(capture_list, TakesPassesAndTheWordsStartAndEnd) {
  struct list_case {
    const char* text;
    bool valid;
    std::set<uint32_t> passes;
    bool start, end;
  };
  // The words may stand before or after the numbers but must match whole and in lower case. An
  // empty item refuses the list, be it after the last comma, between two commas or the entire
  // text.
  const list_case cases[] = {
      {"0,1,250", true, {0, 1, 250}, false, false},
      {"start,0,250,end", true, {0, 250}, true, true},
      {"end", true, {}, false, true},
      {"3,start", true, {3}, true, false},
      {"start,", false, {}, false, false},
      {"start,ending", false, {}, false, false},
      {"Start", false, {}, false, false},
      {"1,,2", false, {}, false, false},
      {"", false, {}, false, false},
  };
  for (const auto& c : cases) {
    const host::parsed_value<host::capture_list> parsed = host::parse_capture_list(c.text);
    EXPECT_EQ(parsed.value.has_value(), c.valid) << c.text;
    if (!c.valid) {
      EXPECT_EQ(parsed.error,
                "expected a list of passes such as 0,1,250, and start or end for the text "
                "screens, not \"" +
                    std::string(c.text) + "\"");
      // A refused list holds no value, so the checks below must not read it.
      continue;
    }
    EXPECT_EQ(parsed.value->passes, c.passes) << c.text;
    EXPECT_EQ(parsed.value->start_screen, c.start) << c.text;
    EXPECT_EQ(parsed.value->end_screen, c.end) << c.text;
  }
}

}  // namespace
