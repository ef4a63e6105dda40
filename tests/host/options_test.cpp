#include "host/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Speeds around the range that the machine's clock keeps exact, from the
// command line and from a script's `# speed` line alike.
TEST(speed_option, takes_the_speeds_in_range_and_refuses_the_rest_briefly) {
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"0.01", true},    {"1", true},    {"2.5", true},  {"1000", true},    {"1e3", true},
      {"0.0099", false}, {"0", false},   {"-1", false},  {"1000.5", false}, {"1e5", false},
      {"1e308", false},  {"nan", false}, {"inf", false}, {"fast", false},   {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const char* argv[] = {"torma", "--headless", "--speed", c.text};
    const host::parsed_command_line command = host::parse_command_line(4, argv);
    const auto carried = host::read_script_settings(std::string("# speed ") + c.text + "\n");
    if (c.taken) {
      ASSERT_TRUE(command.run) << command.message;
      EXPECT_EQ(command.run->speed, std::stod(c.text));
      EXPECT_EQ(carried.speed, std::stod(c.text));
    } else {
      EXPECT_FALSE(command.run);
      EXPECT_EQ(command.exit_status, 2);
      EXPECT_NE(command.message.find("expected a number from 0.01 to 1000\n"), std::string::npos)
          << command.message;
      EXPECT_LT(command.message.size(), 100u);
      EXPECT_FALSE(carried.speed);
    }
  }
}

}  // namespace
