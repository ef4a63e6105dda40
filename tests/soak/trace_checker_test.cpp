/*
 * Feeds made-up trace lines to trace_checker and expects no complaint for a sound run and the
 * right message for a broken one. line() writes the text of a pass from defaults and changes, and
 * check() parses it and hands the record to the checker. The checker remembers earlier passes, so
 * the lines of a run go in order and each run gets a checker of its own. nullopt means no
 * complaint; otherwise the tests look for part of the message.
 */
#include "trace_checker.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace soak {
namespace {

using fields = std::map<std::string, std::string>;

// A trace line: a plain pass at the start of play, with fields replaced.
std::string line(uint32_t pass, const fields& changes = {}) {
  // The defaults agree with one another: step_y -1 goes with scroll_y 2, which is |-1| + 1, and
  // clock 3 lies before end_time 180. A change to one field may need a change to its partner.
  fields f = {{"pass", std::to_string(pass)},
              {"player_x", "100"},
              {"player_y", "99"},
              {"view_x", "1"},
              {"view_y", "2"},
              {"heading", "0"},
              {"speed", "1"},
              {"step_x", "0"},
              {"step_y", "-1"},
              {"scroll_x", "1"},
              {"scroll_y", "2"},
              {"worms_eaten", "0"},
              {"raks_eaten", "0"},
              {"all_eaten", "0"},
              {"caught_in_net", "0"},
              {"game_over", "0"},
              {"rak_alive", "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]"},
              {"worm_alive", "[1,1,1,1,1]"},
              {"random_state", "12345"},
              {"shown_page", "1"},
              {"hidden_page", "0"},
              {"beeps", "[]"},
              {"clock", "3"},
              {"end_time", "180"}};
  f["rak_x"] = f["rak_y"] = "[5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5]";
  // Changes come last and win over the defaults. A misspelt name lands in the map but not in the
  // text, since only the names listed below are written.
  for (const auto& [name, value] : changes) f[name] = value;
  std::string text = "{";
  for (const char* name :
       {"pass",       "player_x",   "player_y",      "view_x",     "view_y",      "heading",
        "speed",      "step_x",     "step_y",        "scroll_x",   "scroll_y",    "worms_eaten",
        "raks_eaten", "all_eaten",  "caught_in_net", "game_over",  "rak_x",       "rak_y",
        "rak_alive",  "worm_alive", "random_state",  "shown_page", "hidden_page", "beeps",
        "clock",      "end_time"}) {
    // Only the opening brace is there before the first field, so a size of 1 means no comma.
    // Values go in unquoted, which lets the same map hold numbers and lists.
    text += (text.size() > 1 ? ",\"" : "\"") + std::string(name) + "\":" + f[name];
  }
  return text + "}";
}

std::optional<std::string> check(trace_checker& checker, const std::string& text,
                                 uint8_t port = 0x39) {
  const auto record = trace_record::parse(text);
  // No message expected below says this, so a line that fails to parse cannot pass for the breach
  // a test looks for.
  if (!record) return "unreadable";
  return checker.next(*record, port);
}

TEST(trace_record, ReadsOnlyFlatObjectsOfNumbers) {
  const auto record = trace_record::parse(R"({"a":1,"b":[2,-3.5],"c":[]})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->number("a"), 1);
  EXPECT_EQ(record->list("b"), (std::vector<double>{2, -3.5}));
  EXPECT_TRUE(record->list("c").empty());
  // In turn: no text, no fields, an open brace, a string, a repeated key, a comma before the
  // bracket, a space after the end, a nested object.
  for (const char* bad : {"", "{}", R"({"a":1)", R"({"a":"x"})", R"({"a":1,"a":2})",
                          R"({"a":[1,]})", R"({"a":1} )", R"({"a":{"b":1}})"}) {
    EXPECT_FALSE(trace_record::parse(bad)) << bad;
  }
}

TEST(trace_checker, AcceptsAPlainRunThatEndsWithItsReport) {
  trace_checker checker;
  EXPECT_EQ(check(checker, line(1)), std::nullopt);
  // A worm eaten shows in three fields at once: the count, the flag in worm_alive and a beep of
  // 600.
  const std::string eaten = line(2, {{"worms_eaten", "1"},
                                     {"worm_alive", "[1,0,1,1,1]"},
                                     {"beeps", "[600]"},
                                     {"speed", "0"},
                                     {"caught_in_net", "1"},
                                     {"game_over", "1"}});
  EXPECT_EQ(check(checker, eaten, 0x01), std::nullopt);
  EXPECT_EQ(checker.how_it_ended(), ending::escape);
  EXPECT_EQ(
      checker.finish("…\nВсе!\nВы погибли в сетях!\nСъедено мотылей: 1.\nСъедено раков: 0.\n"),
      std::nullopt);
  // The counts are right here, but caught_in_net was 1 and the line about the nets is left out.
  const auto wrong = checker.finish("Все!\nСъедено мотылей: 1.\nСъедено раков: 0.\n");
  ASSERT_TRUE(wrong);
  EXPECT_NE(wrong->find("report does not match"), std::string::npos) << *wrong;
}

TEST(trace_checker, NamesTheRuleThatASecondLineBreaks) {
  struct broken_case {
    fields changes;
    const char* message;
  };
  // Speed 21 also jumps from 1, yet the message about its range must win; clock 180 equals
  // end_time, and that already calls for game_over 1.
  const broken_case cases[] = {
      {{{"pass", "3"}}, "pass 3 follows pass 1"},
      {{{"worms_eaten", "1"}}, "worms_eaten does not count"},
      {{{"raks_eaten", "21"}}, "raks_eaten is 21, outside 0 to 20"},
      {{{"caught_in_net", "2"}}, "caught_in_net is 2"},
      {{{"heading", "6.2800001"}}, "heading"},
      {{{"speed", "3"}}, "speed went from 1 to 3"},
      {{{"speed", "21"}}, "speed is 21"},
      {{{"step_y", "-5"}}, "scroll_y is not |step_y| + 1"},
      {{{"view_x", "-1001"}}, "view_x is -1001"},
      {{{"player_x", "1181"}}, "player_x is 1181"},
      {{{"player_y", "-902"}}, "player_y is -902"},
      {{{"rak_y", "[5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,1001]"}}, "rak_y is 1001"},
      {{{"rak_alive", "[1]"}}, "rak_alive has 1 entries"},
      {{{"hidden_page", "1"}}, "both pages"},
      {{{"beeps", "[700]"}}, "rak beeps do not match"},
      {{{"end_time", "181"}}, "end_time changed"},
      {{{"game_over", "1"}}, "game_over is 1"},
      {{{"clock", "180"}}, "game_over is 0"},
      {{{"clock", "86399"}, {"end_time", "180"}}, "game_over is 0"},
  };
  for (const auto& c : cases) {
    trace_checker checker;
    ASSERT_EQ(check(checker, line(1)), std::nullopt);
    const auto broken = check(checker, line(2, c.changes));
    ASSERT_TRUE(broken) << c.message;
    EXPECT_NE(broken->find(c.message), std::string::npos) << *broken;
  }
}

TEST(trace_checker, CountsAndFlagsNeverGoBack) {
  trace_checker checker;
  ASSERT_EQ(check(checker, line(1, {{"raks_eaten", "1"},
                                    {"rak_alive", "[0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]"},
                                    {"beeps", "[700]"},
                                    {"caught_in_net", "1"}})),
            std::nullopt);
  // raks_eaten falls back to its default 0, while caught_in_net stays 1 so that its own fall is
  // not what gets reported.
  const auto back = check(checker, line(2, {{"caught_in_net", "1"}}));
  ASSERT_TRUE(back);
  EXPECT_NE(back->find("raks_eaten fell"), std::string::npos) << *back;
}

TEST(trace_checker, NothingFollowsThePassThatEndedTheGame) {
  trace_checker checker;
  ASSERT_EQ(check(checker, line(1, {{"clock", "183"}, {"game_over", "1"}})), std::nullopt);
  EXPECT_EQ(checker.how_it_ended(), ending::time_limit);
  const auto after = check(checker, line(2, {{"clock", "183"}, {"game_over", "1"}}));
  ASSERT_TRUE(after);
  EXPECT_NE(after->find("after the pass that ended the game"), std::string::npos) << *after;
}

}  // namespace
}  // namespace soak
