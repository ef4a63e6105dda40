// Both programs on a full standard output or standard error (a full device
// the test makes itself): what they say is lost, and they say so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch.h"
#include "read_file.h"
#include "small_disk.h"
#include "temp_directory.h"

namespace {

using launch_support::start;
using launch_support::status_of;
using test_support::read_file;

TEST(full_output, AFullStandardOutputIsAFailureThatEachProgramSays) {
  test_support::temp_directory work;
  const std::string full = work.file("full").string();
  if (!test_support::make_device_node(full, 1, 7)) GTEST_SKIP() << "cannot make device nodes";
  test_support::write_fixture_data(work);
  const std::string palette = work.file("palette").string();
  const std::string swatches = work.file("swatches.png").string();
  struct program_case {
    const char* program;
    std::vector<std::string> arguments;
    const char* message;
  };
  const program_case cases[] = {
      {TORMA_BINARY, {"--help"}, "torma: cannot write to standard output: "},
      {TORMA_BINARY, {"--version"}, "torma: cannot write to standard output: "},
      {TORMA_ART_BINARY, {"--help"}, "torma-art: cannot write to standard output: "},
      {TORMA_ART_BINARY, {"--version"}, "torma-art: cannot write to standard output: "},
      {TORMA_ART_BINARY, {"build", "--help"}, "torma-art: cannot write to standard output: "},
      {TORMA_ART_BINARY,
       {"to-png", palette, "-o", swatches},
       "torma-art: cannot write to standard output: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments[0]);
    const std::string errors = work.file("errors.txt").string();
    EXPECT_EQ(status_of(start({c.arguments, full, -1, c.program}, errors)), 2);
    EXPECT_EQ(read_file(errors), std::string(c.message) + "No space left on device\n");
  }
}

// With standard error full too, nothing can be said: the status tells.
TEST(full_output, AFullStandardErrorIsAFailureOfTormaArt) {
  test_support::temp_directory work;
  const std::string full = work.file("full").string();
  if (!test_support::make_device_node(full, 1, 7)) GTEST_SKIP() << "cannot make device nodes";
  test_support::write_fixture_data(work);
  const std::vector<std::string> arguments = {"to-png", work.file("palette").string(), "-o",
                                              work.file("swatches.png").string()};
  EXPECT_EQ(status_of(start({arguments, full, -1, TORMA_ART_BINARY}, full)), 2);
  EXPECT_EQ(status_of(start({{"bogus"}, {}, -1, TORMA_ART_BINARY}, full)), 2);
}

}  // namespace
