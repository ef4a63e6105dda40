#include "host/settings/data_search.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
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

// An aggregate filled by position: a row may leave off trailing members, but one that gives
// xdg_home must spell out the two flags before it.
struct search_case {
  const char* what;
  // These and winner are keys of the folders map, not paths.
  std::set<std::string> holding;  // folders that hold the data files
  std::string winner;             // empty: none is found
  bool from_build = false;        // the program runs from the build tree
  bool xdg_home_set = true;
  // Read only while xdg_home_set is true; null stands for xdg-home below the root.
  const char* xdg_home = nullptr;  // overrides the folder when set
};

// Test names and failures show the case by what it is.
void PrintTo(const search_case& c, std::ostream* out) {
  *out << c.what;
}

// The TEST_F tests below share this parameterized fixture, which works as long as they do not call
// GetParam. They hand inputs a case of their own instead.
class data_search : public ::testing::TestWithParam<search_case> {
 protected:
  // map::at throws on an unknown key, so a mistyped name fails the test rather than standing for
  // the root itself.
  fs::path at(const std::string& key) const { return root_.path() / folders.at(key); }

  host::data_search_inputs inputs(const search_case& c) const {
    // A path like prefix/bin/../share/torma resolves on disk only if prefix/bin exists. The
    // program's file itself is never created; only its path is given.
    fs::create_directories(root_.path() / "prefix/bin");
    fs::create_directories(root_.path() / "build");
    for (const std::string& key : c.holding) {
      fs::create_directories(at(key));
      temp_directory files;
      test_support::write_fixture_data(files);
      for (const auto& name : test_support::data_file_names()) {
        // copy_file throws if the source is missing, so a listed name the fixture data lacks fails
        // the test at once.
        fs::copy_file(files.path() / name, at(key) / name);
      }
    }
    host::data_search_inputs in;
    // Set only when its folder holds the files: a set variable that cannot serve is an error and
    // would end the search, not pass it on.
    if (c.holding.contains("torma_data")) in.torma_data = at("torma_data").string();
    if (c.xdg_home_set) {
      in.xdg_data_home = c.xdg_home ? c.xdg_home : (root_.path() / "xdg-home").string();
    }
    // The relative entry and the empty one after the last colon are there in each case, between
    // and after the good ones, and must not become places.
    in.xdg_data_dirs = (root_.path() / "dirs-1").string() +
                       ":relative:" + (root_.path() / "dirs-2").string() + ":";
    in.home = (root_.path() / "home").string();
    // The build's data counts only for a program run from the build tree: the same folder wins for
    // build/torma and is ignored for prefix/bin/torma.
    in.executable = root_.path() / (c.from_build ? "build/torma" : "prefix/bin/torma");
    // Taken from the program's folder: prefix/bin and ../share/torma give prefix/share/torma, the
    // "install" folder.
    in.install_data = "../share/torma";
    in.build_directory = root_.path() / "build";
    in.build_data = at("build");
    return in;
  }

  // googletest makes a new fixture object for each test, so one case's folders never show up in
  // another.
  temp_directory root_;
};

TEST_P(data_search, TheFirstPlaceHoldingTheFilesWins) {
  const search_case& c = GetParam();
  const host::data_search_result result = host::find_data_directory(inputs(c));
  if (c.winner.empty()) {
    // The message is evaluated only on failure, when directory does hold a value to dereference.
    EXPECT_FALSE(result.directory) << *result.directory;
    EXPECT_FALSE(result.error.empty());
  } else {
    ASSERT_TRUE(result.directory) << result.error;
    // Paths compare by spelling, so the install's folder must come back as prefix/share/torma,
    // without the bin/.. it was reached by.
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
      // googletest takes only letters, digits and underscores in these names, and they must be
      // unique: "user's own" becomes user_s_own, so two cases may not differ in punctuation alone.
      std::string name = param_info.param.what;
      for (char& c : name) {
        // isalnum is undefined for negative values, which a plain char can have; hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// A $TORMA_DATA that is set is meant: what is wrong with it is said, and
// no other place (here the install's, which holds the files) stands in.
TEST_F(data_search, ASetTormaDataThatCannotServeIsAnErrorSayingWhy) {
  struct row {
    const char* what;
    std::function<std::string(const fs::path&)> make;  // gives $TORMA_DATA
    std::string error;                                 // with %s for the quoted folder
  };
  const auto with_data = [](const fs::path& folder) {
    fs::create_directories(folder);
    temp_directory files;
    test_support::write_fixture_data(files);
    for (const auto& name : test_support::data_file_names()) {
      fs::copy_file(files.path() / name, folder / name);
    }
  };
  const row rows[] = {
      {"missing", [](const fs::path& f) { return f.string(); },
       "torma: $TORMA_DATA: cannot use %s: no such folder\n"},
      {"a file",
       [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         std::ofstream(f) << "x";
         return f.string();
       },
       "torma: $TORMA_DATA: cannot use %s: not a folder\n"},
      {"lacking a file",
       [&](const fs::path& f) {
         with_data(f);
         // Removes one file from an otherwise full folder, so the error has to name exactly that
         // one.
         fs::remove(f / "korg.pic");
         return f.string();
       },
       "torma: $TORMA_DATA: cannot use %s: no korg.pic in it\n"},
      {"empty", [](const fs::path&) { return std::string(); },
       "torma: $TORMA_DATA: it is set but empty\n"},
      {"holding the files",
       [&](const fs::path& f) {
         with_data(f);
         return f.string();
       },
       ""},
  };
  // Built once with the install holding the files; each row copies it and changes only torma_data,
  // so a fallback to the install would show as a found directory.
  const host::data_search_inputs others = inputs({"install holds them", {"install"}, "install"});
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    temp_directory place;
    host::data_search_inputs in = others;
    // Only named, not created: the "missing" row depends on that, and the other rows create what
    // they need.
    const fs::path folder = place.path() / "data";
    in.torma_data = r.make(folder);
    const host::data_search_result result = host::find_data_directory(in);
    // The last row is the control: the same set-up with a good folder must find it, ahead of the
    // install's.
    if (r.error.empty()) {
      EXPECT_EQ(result.directory, folder) << result.error;
      continue;
    }
    EXPECT_FALSE(result.directory);
    const std::string quoted = "\"" + folder.string() + "\"";
    std::string expected = r.error;
    // The row for an empty variable has no folder to quote, so its text stays as it is.
    if (const auto at = expected.find("%s"); at != std::string::npos) {
      expected.replace(at, 2, quoted);
    }
    EXPECT_EQ(result.error, expected);
  }
}

TEST_F(data_search, NothingFoundNamesEveryPlaceSearchedOnOneLine) {
  const host::data_search_inputs in = inputs({"nothing", {}, "", true});
  fs::create_directories(at("build"));  // there, but empty
  const host::data_search_result result = host::find_data_directory(in);
  const std::string& error = result.error;
  EXPECT_TRUE(error.starts_with("torma: ")) << error;
  ASSERT_TRUE(error.ends_with("\n")) << error;
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  // Each place with why it cannot serve.
  for (const char* key : {"xdg_home", "dirs_1", "dirs_2"}) {
    const std::string label_end = key == std::string("xdg_home") ? ")" : "";
    EXPECT_NE(error.find(at(key).string() + label_end + ": no such folder"), std::string::npos)
        << key << ": " << error;
  }
  EXPECT_NE(error.find(at("build").string() + ": no palette in it"), std::string::npos) << error;
  // The install's place beside a program in the build tree.
  EXPECT_NE(error.find((root_.path() / "share/torma").string()), std::string::npos) << error;
  EXPECT_EQ(error.find("relative"), std::string::npos) << error;
  EXPECT_NE(error.find("--data"), std::string::npos) << error;
}

// With only HOME given, the user's own folder comes first, then the XDG standard's two system
// folders. The unset install and build add no place.
TEST(data_search_order, DefaultsWhenTheEnvironmentIsEmpty) {
  host::data_search_inputs in;
  in.home = "/home/pat";
  std::vector<fs::path> places;
  for (const auto& place : host::data_search_order(in)) places.push_back(place.directory);
  EXPECT_EQ(places, (std::vector<fs::path>{"/home/pat/.local/share/torma", "/usr/local/share/torma",
                                           "/usr/share/torma"}));
}

}  // namespace
