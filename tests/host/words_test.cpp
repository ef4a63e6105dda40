#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "host/words/build_root.h"
#include "host/words/start_words.h"
#include "host/words/words.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using test_support::temp_directory;

struct locale_case {
  const char* what;
  const char* program;               // below the root
  std::vector<const char*> holding;  // locale folders that hold a translation
  const char* found;                 // nullptr: none
};

// Found by GoogleTest through the parameter's type, so a failing case is reported by its
// description instead of its raw bytes.
void PrintTo(const locale_case& c, std::ostream* out) {
  *out << c.what;
}

class locale_search : public ::testing::TestWithParam<locale_case> {};

// For each case only the listed folders get a "torma.mo", and the search must pick the expected
// one. The program itself is never created, so its path alone has to be enough.
TEST_P(locale_search, FindsTheTranslationsOfItsOwnInstallOrBuild) {
  const locale_case& c = GetParam();
  const temp_directory root;
  for (const char* folder : c.holding) {
    fs::create_directories(root.path() / folder / "ru/LC_MESSAGES");
    std::ofstream(root.path() / folder / "ru/LC_MESSAGES/torma.mo") << "catalogue";
  }
  // A folder with another program's translations only does not count.
  fs::create_directories(root.path() / "system/locale/ru/LC_MESSAGES");
  // The system folder therefore exists in every case. Choosing it because it is there, without
  // looking for "torma.mo", would break the case that expects nothing.
  std::ofstream(root.path() / "system/locale/ru/LC_MESSAGES/other.mo") << "catalogue";
  host::locale_search_inputs in;
  in.executable = root.path() / c.program;
  // Relative to the folder of the program: from "moved/bin" it leads to "moved/share/locale". For
  // "build/torma" it leads to "share/locale" under the root, which does not exist, so the build's
  // folder is next.
  in.install_locale = "../share/locale";
  in.build_directory = root.path() / "build";
  in.build_locale = root.path() / "build/locale";
  in.system_locale = root.path() / "system/locale";
  const std::optional<fs::path> found = host::find_locale_directory(in);
  if (c.found == nullptr) {
    // The message is evaluated only when the check fails, which is when `found` has a value to
    // print.
    EXPECT_FALSE(found) << *found;
  } else {
    ASSERT_TRUE(found);
    // Compares the folders themselves rather than their spelling, because a result joined from
    // "../share/locale" may still contain "..".
    EXPECT_TRUE(fs::equivalent(*found, root.path() / c.found)) << *found;
  }
}

// The first case offers all three folders, so it fixes the order: the install's own comes before
// the others. The fourth has a translation in the build only, and a program outside the build must
// get none.
INSTANTIATE_TEST_SUITE_P(
    cases, locale_search,
    ::testing::Values(locale_case{"a moved install uses its own",
                                  "moved/bin/torma",
                                  {"moved/share/locale", "build/locale", "system/locale"},
                                  "moved/share/locale"},
                      locale_case{"the build's torma uses the build's",
                                  "build/torma",
                                  {"build/locale", "system/locale"},
                                  "build/locale"},
                      locale_case{"a program in a folder of the build too",
                                  "build/tools/torma-art",
                                  {"build/locale"},
                                  "build/locale"},
                      locale_case{"a program outside the build never the build's",
                                  "elsewhere/bin/torma",
                                  {"build/locale"},
                                  nullptr},
                      locale_case{"else the system's",
                                  "elsewhere/bin/torma",
                                  {"system/locale"},
                                  "system/locale"}));

struct build_root_case {
  const char* what;
  const char* program;            // below the root
  const char* root_from_program;  // as the build names it
  const char* marker;             // where the build's marker is, nullptr: a folder in its place
  const char* found;              // nullptr: not in a build
};

void PrintTo(const build_root_case& c, std::ostream* out) {
  *out << c.what;
}

class build_root : public ::testing::TestWithParam<build_root_case> {};

TEST_P(build_root, IsFoundByTheWayFromTheProgramItsBuildNames) {
  const build_root_case& c = GetParam();
  const temp_directory root;
  fs::create_directories(root.path() / "build/tools");
  fs::create_directories(root.path() / "usr/games");
  if (c.marker != nullptr) {
    std::ofstream(root.path() / c.marker) << "a build";
  } else {
    fs::create_directories(root.path() / "build/torma-build-root");
  }
  const fs::path found = host::build_root_of(root.path() / c.program, c.root_from_program);
  if (c.found == nullptr) {
    EXPECT_TRUE(found.empty()) << found;
  } else {
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(fs::equivalent(found, root.path() / c.found)) << found;
  }
}

INSTANTIATE_TEST_SUITE_P(
    cases, build_root,
    ::testing::Values(build_root_case{"torma at the build's root", "build/torma", ".",
                                      "build/torma-build-root", "build"},
                      build_root_case{"torma-art a folder below it", "build/tools/torma-art", "..",
                                      "build/torma-build-root", "build"},
                      build_root_case{"an installed program beside no marker", "usr/games/torma",
                                      ".", "build/torma-build-root", nullptr},
                      build_root_case{"a program the marker is not the named way from",
                                      "build/tools/torma-art", ".", "build/torma-build-root",
                                      nullptr},
                      build_root_case{"a folder of that name is no marker", "build/torma", ".",
                                      nullptr, nullptr}));

TEST(words, FormatTakesValuesInTheOrderATranslationNames) {
  EXPECT_EQ(host::format("%s: %u", "keys.txt", 3u), "keys.txt: 3");
  // As a translation gives it: not a literal, which the compiler would check.
  const std::string reordered = "%2$u — %1$s";
  EXPECT_EQ(host::format(reordered.c_str(), "keys.txt", 3u), "3 — keys.txt");
  // 300 characters have to come back whole, so the result may not be cut at the size of a smaller
  // fixed buffer.
  EXPECT_EQ(host::format("%s", std::string(300, 'x').c_str()), std::string(300, 'x'));
}

TEST(words, WithoutALanguageMessagesAreTheirEnglish) {
  EXPECT_STREQ(host::tr("cannot read script %s: %s"), "cannot read script %s: %s");
  // The count only chooses between the two forms: 1 takes the first, 2 the second. The "%zu" stays
  // in the text, to be filled in by a later call.
  EXPECT_STREQ(host::tr_n("%zu file", "%zu files", 1), "%zu file");
  EXPECT_STREQ(host::tr_n("%zu file", "%zu files", 2), "%zu files");
}

}  // namespace
