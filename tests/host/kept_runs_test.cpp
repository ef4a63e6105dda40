// The store of kept runs: where it is, its list, the names --script takes,
// the policy applied to its files; and a run's link to the web page.
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/cli/command_line.h"
#include "host/cli/share_link.h"
#include "host/run/kept_runs.h"
#include "read_file.h"
#include "temp_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

TEST(kept_runs, TheFolderFollowsTheXdgRules) {
  struct folder_case {
    std::optional<std::string> state, home;
    std::optional<fs::path> folder;
  };
  const std::vector<folder_case> cases = {
      {"/s", "/h", fs::path("/s/torma/runs")},
      {std::nullopt, "/h", fs::path("/h/.local/state/torma/runs")},
      {"relative", "/h", fs::path("/h/.local/state/torma/runs")},
      {"", "/h", fs::path("/h/.local/state/torma/runs")},
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "relative", std::nullopt},
  };
  for (const folder_case& c : cases) {
    EXPECT_EQ(default_runs_folder(c.state, c.home), c.folder)
        << c.state.value_or("unset") << " " << c.home.value_or("unset");
  }
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A kept run's file, written `when` seconds since 1970.
void keep(const fs::path& folder, const std::string& name, int64_t when,
          const std::string& result) {
  const std::string text = "0 space down\n1 esc down\n" + result;
  write_text(folder / (name + ".txt"), text);
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder / (name + ".txt")).c_str(), times, 0), 0);
}

TEST(kept_runs, TheListTheNamesAndThePolicyOnTheFiles) {
  test_support::temp_directory folder;
  keep(folder.path(), "best", 1000,
       "# result all-eaten worms 5 raks 20 net 0 passes 1480 seconds 131.52\n");
  for (int game = 1; game <= 34; ++game) {
    keep(folder.path(), "game-" + std::to_string(game), 1000 + game,
         "# result esc worms 0 raks " + std::to_string(game % 7) +
             " net 0 passes 40 seconds 5.00\n");
  }
  keep(folder.path(), "cut-short", 900, "# result esc worms\n");
  // Not runs: another file, a run being written.
  write_text(folder.path() / "notes.md", "mine");
  write_text(folder.path() / ".game-35.txt.1234.part", "0 space down\n");

  std::vector<listed_run> listed = list_kept_runs(folder.path());
  ASSERT_EQ(listed.size(), 36u);
  EXPECT_EQ(listed.front().name, "cut-short");  // oldest first
  EXPECT_FALSE(listed.front().result);
  EXPECT_EQ(listed[1].name, "best");
  EXPECT_EQ(listed.back().name, "game-34");
  EXPECT_EQ(find_kept_run(folder.path(), "last"), folder.path() / "game-34.txt");
  EXPECT_EQ(find_kept_run(folder.path(), "game-3"), folder.path() / "game-3.txt");
  EXPECT_EQ(find_kept_run(folder.path(), "game-3.txt"), folder.path() / "game-3.txt");
  EXPECT_EQ(find_kept_run(folder.path(), "notes"), std::nullopt);
  EXPECT_EQ(find_kept_run(folder.path(), "game-35"), std::nullopt);

  const std::string table = runs_table(listed);
  // A heading, then a line a run, the numbers to the right of their columns.
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 37);
  EXPECT_NE(table.find("      5    20   131.52  best\n"), std::string::npos) << table;
  EXPECT_NE(table.find("?     ?        ?  cut-short\n"), std::string::npos) << table;

  // The 20 newest and the 10 best stay (some of the best are among the
  // newest), the best of all and the others' files too.
  drop_unkept_runs(folder.path());
  listed = list_kept_runs(folder.path());
  std::vector<std::string> names;
  for (const listed_run& run : listed) names.push_back(run.name);
  EXPECT_LE(names.size(), 30u);
  EXPECT_GE(names.size(), 20u);
  EXPECT_EQ(names.front(), "best");
  EXPECT_EQ(names.back(), "game-34");
  EXPECT_EQ(std::count(names.begin(), names.end(), "cut-short"), 0);
  EXPECT_TRUE(fs::exists(folder.path() / "notes.md"));
  EXPECT_TRUE(fs::exists(folder.path() / ".game-35.txt.1234.part"));
}

TEST(kept_runs, KeepingIsTurnedOffOnTheCommandLineOrInTheSettings) {
  test_support::temp_directory work;
  const fs::path config = work.path() / "torma.conf";
  write_text(config, "no-keep-runs = true\n");
  struct keep_case {
    std::vector<const char*> arguments;
    bool keeps;
  };
  const std::vector<keep_case> cases = {
      {{"torma"}, true},
      {{"torma", "--no-keep-runs"}, false},
      {{"torma", "--config", config.c_str()}, false},
  };
  for (const keep_case& c : cases) {
    const parsed_command_line command =
        parse_command_line(static_cast<int>(c.arguments.size()), c.arguments.data());
    ASSERT_TRUE(command.run) << command.message;
    EXPECT_EQ(command.run->keep_runs, c.keeps) << c.arguments.back();
  }
}

TEST(kept_runs, ANewNameIsTheLocalTimeAndNeverOneTaken) {
  test_support::temp_directory folder;
  const std::time_t when = 1'800'000'000;
  const std::string name = new_run_name(folder.path(), when);
  ASSERT_EQ(name.size(), std::string("2027-01-15-080000").size()) << name;
  write_text(folder.path() / (name + ".txt"), "");
  EXPECT_EQ(new_run_name(folder.path(), when), name + "-2");
}

std::string inflated(const std::string& base64url) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : base64url) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const std::size_t value = digits.find(c);
    EXPECT_NE(value, std::string::npos) << c;
    bits = bits << 6 | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>(bits >> count & 0xFF);
    }
  }
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

TEST(share_link, ThePagesFragmentCarriesTheRecordingDeflated) {
  for (const std::string& script :
       {std::string("0 space down\n"), std::string("0 space down\n1 esc down\n# result esc\n"),
        std::string(5000, 'x') + "\n"}) {
    const std::string link = share_link("http://example.org/torma/", script);
    const std::string start = "http://example.org/torma/#run=1.";
    ASSERT_EQ(link.rfind(start, 0), 0u) << link;
    const std::string packed = link.substr(start.size());
    EXPECT_EQ(packed.find_first_of("+/="), std::string::npos) << "base64url, unpadded";
    EXPECT_EQ(inflated(packed), script);
  }
}

}  // namespace
}  // namespace host
