#include "host/cli/data_search.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>

#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using test_support::temp_directory;

// The folders of one imagined machine by short names, below a temporary root.
const std::map<std::string, std::string> folders = {
    {"torma_data", "env/data"},     {"install", "prefix/share/torma"},
    {"xdg_home", "xdg-home/torma"}, {"home", "home/.local/share/torma"},
    {"dirs_1", "dirs-1/torma"},     {"dirs_2", "dirs-2/torma"},
    {"build", "build/data"},
};

struct search_case {
  const char* what;
  std::set<std::string> holding;  // folders that hold the data files
  std::string winner;             // empty: none is found
  bool from_build = false;        // the program runs from the build tree
  bool xdg_home_set = true;
  const char* xdg_home = nullptr;  // overrides the folder when set
};

// Test names and failures show the case by what it is.
void PrintTo(const search_case& c, std::ostream* out) {
  *out << c.what;
}

class data_search : public ::testing::TestWithParam<search_case> {
 protected:
  fs::path at(const std::string& key) const { return root_.path() / folders.at(key); }

  host::data_search_inputs inputs(const search_case& c) const {
    fs::create_directories(root_.path() / "prefix/bin");
    fs::create_directories(root_.path() / "build");
    for (const std::string& key : c.holding) {
      fs::create_directories(at(key));
      temp_directory files;
      test_support::write_fixture_data(files);
      for (const auto& name : test_support::data_file_names()) {
        fs::copy_file(files.path() / name, at(key) / name);
      }
    }
    host::data_search_inputs in;
    in.torma_data = at("torma_data").string();
    if (c.xdg_home_set) {
      in.xdg_data_home = c.xdg_home ? c.xdg_home : (root_.path() / "xdg-home").string();
    }
    in.xdg_data_dirs = (root_.path() / "dirs-1").string() +
                       ":relative:" + (root_.path() / "dirs-2").string() + ":";
    in.home = (root_.path() / "home").string();
    in.executable = root_.path() / (c.from_build ? "build/torma" : "prefix/bin/torma");
    in.install_data = "../share/torma";
    in.build_directory = root_.path() / "build";
    in.build_data = at("build");
    return in;
  }

  temp_directory root_;
};

TEST_P(data_search, TheFirstPlaceHoldingTheFilesWins) {
  const search_case& c = GetParam();
  const host::data_search_result result = host::find_data_directory(inputs(c));
  if (c.winner.empty()) {
    EXPECT_FALSE(result.directory) << *result.directory;
    EXPECT_FALSE(result.error.empty());
  } else {
    ASSERT_TRUE(result.directory) << result.error;
    EXPECT_EQ(*result.directory, at(c.winner));
    EXPECT_EQ(result.error, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    places, data_search,
    ::testing::Values(
        search_case{"everywhere",
                    {"torma_data", "install", "xdg_home", "dirs_1", "build"},
                    "torma_data",
                    true},
        search_case{"no TORMA_DATA folder", {"install", "xdg_home", "dirs_1"}, "install"},
        search_case{"user's own before the system's", {"xdg_home", "dirs_1", "dirs_2"}, "xdg_home"},
        search_case{"system folders in order", {"dirs_1", "dirs_2"}, "dirs_1"},
        search_case{"the last system folder", {"dirs_2"}, "dirs_2"},
        search_case{"XDG_DATA_HOME unset", {"home", "dirs_1"}, "home", false, false},
        search_case{"XDG_DATA_HOME not absolute", {"home"}, "home", false, true, "xdg-home"},
        search_case{"XDG_DATA_HOME set hides HOME's", {"home"}, ""},
        search_case{"the build, run from it", {"build"}, "build", true},
        search_case{"the build, run from an install", {"build"}, ""},
        search_case{"nothing anywhere", {}, "", true}),
    [](const ::testing::TestParamInfo<search_case>& param_info) {
      std::string name = param_info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(data_search, AFolderMissingAFileIsPassedOver) {
  host::data_search_inputs in = inputs({"partial", {"torma_data", "dirs_2"}, "dirs_2"});
  fs::remove(at("torma_data") / "korg.pic");
  EXPECT_FALSE(host::holds_data_files(at("torma_data")));
  EXPECT_EQ(host::find_data_directory(in).directory, at("dirs_2"));
}

TEST_F(data_search, NothingFoundNamesEveryPlaceSearchedOnOneLine) {
  const host::data_search_result result =
      host::find_data_directory(inputs({"nothing", {}, "", true}));
  const std::string& error = result.error;
  EXPECT_TRUE(error.starts_with("torma: ")) << error;
  ASSERT_TRUE(error.ends_with("\n")) << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  for (const char* key : {"torma_data", "xdg_home", "dirs_1", "dirs_2", "build"}) {
    EXPECT_NE(error.find(at(key).string()), std::string::npos) << key << ": " << error;
  }
  // The install's place beside a program in the build tree.
  EXPECT_NE(error.find((root_.path() / "share/torma").string()), std::string::npos) << error;
  EXPECT_NE(error.find("$TORMA_DATA"), std::string::npos) << error;
  EXPECT_EQ(error.find("relative"), std::string::npos) << error;
  EXPECT_NE(error.find("--data"), std::string::npos) << error;
}

TEST(data_search_order, DefaultsWhenTheEnvironmentIsEmpty) {
  host::data_search_inputs in;
  in.home = "/home/pat";
  std::vector<fs::path> places;
  for (const auto& place : host::data_search_order(in)) places.push_back(place.directory);
  EXPECT_EQ(places, (std::vector<fs::path>{"/home/pat/.local/share/torma", "/usr/local/share/torma",
                                           "/usr/share/torma"}));
}

}  // namespace
