// The DOS build in DOSBox, whose VGA nobody here wrote, against the model:
// the check program's video memory and registers after scripted passes,
// and TORMA.COM's text and exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "captured_output.h"
#include "child_process.h"
#include "fixture_data.h"
#include "host/run/game_run.h"
#include "host/script/key_file_writer.h"
#include "host/script/script_reader.h"
#include "model_state.h"
#include "read_file.h"
#include "temp_directory.h"

namespace {

namespace fs = std::filesystem;
using dos_test::model_run;
using test_support::temp_directory;

bool installed(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  return test_support::find_program(program).has_value();
}

// Runs the program with its output and errors on the test's own; gives its
// exit status.
int run_here(std::vector<std::string> command) {
  test_support::child_launch how;
  how.command = std::move(command);
  how.shared_streams = true;
  return test_support::exit_status(test_support::start_child(how));
}

// `torma --headless --console cp866 --data FOLDER [--script ...]`: its exit
// status and the game's text.
struct native_run {
  int status = -1;
  std::string console;
};

native_run run_natively(const fs::path& data, const std::string& script = "") {
  const temp_directory work;
  host::options options;
  options.headless = true;
  options.data_directory = data;
  options.console = host::console_encoding::cp866;
  if (!script.empty()) {
    options.script_file = work.write("keys.txt", {script.begin(), script.end()});
  }
  const test_support::captured_output out, err;
  native_run run;
  run.status = host::run_game(options, {out.file(), err.file()}, nullptr, false);
  run.console = out.text();
  return run;
}

// A folder to mount as C:, holding the data files and a DOS program.
class dosbox_folder {
 public:
  explicit dosbox_folder(const fs::path& program) {
    dos_test::write_fixture_data(folder_.path());
    fs::copy_file(program, folder_.path() / program.filename());
  }
  const fs::path& path() const { return folder_.path(); }
  // Runs a command there in DOSBox without a window; its standard output
  // goes to OUT.TXT, or with `on_screen` to the screen. Gives the ERRORLEVEL
  // (124: timed out).
  int run(const std::string& command, bool on_screen = false, int timeout_seconds = 150) const {
    std::vector<std::string> arguments = {TORMA_DOSBOX_RUN, "--timeout",
                                          std::to_string(timeout_seconds)};
    if (!on_screen) arguments.insert(arguments.end(), {"--stdout", "OUT.TXT"});
    arguments.insert(arguments.end(), {path().string(), command});
    return run_here(std::move(arguments));
  }
  std::string output() const { return test_support::read_file(path() / "OUT.TXT"); }
  // Keeps the folder's files for a look after a failure.
  void keep(const std::string& name) const {
    const fs::path kept = fs::path(TORMA_DOS_TEST_OUTPUT) / name;
    fs::remove_all(kept);
    fs::create_directories(kept);
    fs::copy(path(), kept, fs::copy_options::recursive);
    std::cout << "files kept in " << kept << "\n";
  }

 private:
  temp_directory folder_;
};

class dosbox_test : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dosbox = std::getenv("DOSBOX");  // as dosbox-run.sh finds it
    if (!installed(dosbox != nullptr ? dosbox : "dosbox"))
      GTEST_SKIP() << "dosbox is not installed";
  }
};

// --- The check program against the model --------------------------------

struct check_case {
  const char* name;
  const char* script;
  uint32_t passes;
  // What the script makes happen, as the model plays it.
  int worms_eaten;
  int raks_eaten;
  bool caught_in_net;
};

const check_case check_cases[] = {
    {"turns",
     "0 enter down\n0 enter up\n"
     "1 left down\n15 left up\n"  // 14 turns: the heading passes 6.28 and wraps
     "16 right down\n18 right up\n",
     18, 0, 0, false},
    {"eats_a_worm",
     "0 space down\n0 space up\n1 left down\n2 left up\n3 up down\n13 up up\n",  // eaten in pass 28
     30, 1, 0, false},
    {"eats_a_rak",  // a rak that flees, eaten in pass 35
     "0 space down\n0 space up\n2 right down\n3 up down\n23 left down\n25 right down\n"
     "28 left down\n30 right down\n31 left down\n32 right down\n33 left down\n34 right down\n"
     "35 left down\n",
     37, 0, 1, false},
    {"runs_into_a_net",  // caught in pass 12; it holds the torm in the next passes
     "0 space down\n0 space up\n1 right down\n2 right up\n3 down down\n8 down up\n"
     "13 up down\n",
     16, 0, 0, true},
    {"odd_keys",
     "0 wait 0.2\n0 0x1E down\n0 0x1E up\n"  // the title waits; a key with a character
     "0 wait 100\n0 left down\n"  // the title ends at once; the left arrow turns in pass 1
     "2 byte 0xE0\n2 left down\n3 byte 0xE0\n3 left up\n"  // grey keys' prefix
     "4 down down\n6 esc up\n"                             // backwards; a break code is no Esc
     "7 right down\n7 right down\n7 right down\n7 right down\n7 right down\n7 right down\n"
     "7 right down\n7 right down\n7 right down\n7 right down\n7 right down\n7 right down\n"
     "7 right down\n7 right down\n7 right down\n7 right down\n7 right down\n7 right down\n"
     "8 byte 0x4B\n10 byte 0xCB\n",  // more keys than the BIOS buffer holds; raw make codes
     12, 0, 0, false},
};

void PrintTo(const check_case& c, std::ostream* out) {
  *out << c.name;
}

class dosbox_check : public dosbox_test, public ::testing::WithParamInterface<check_case> {};

TEST_P(dosbox_check, LeavesTheVgaAsTheModelDoes) {
  const check_case& c = GetParam();
  const dosbox_folder folder(TORMA_DOS_CHECK_COM);
  const auto script = host::parse_script(c.script, c.name).events;

  const model_run model = dos_test::run_on_model(script, c.passes, folder.path());
  ASSERT_EQ(model.status, 0) << model.console;
  EXPECT_EQ(model.worms_eaten, c.worms_eaten);
  EXPECT_EQ(model.raks_eaten, c.raks_eaten);
  EXPECT_EQ(model.caught_in_net, c.caught_in_net);

  host::write_key_file(folder.path() / "KEYS.DAT", script, c.passes);
  ASSERT_EQ(folder.run("TORMCHK.COM"), 0) << folder.output();
  const std::string differences =
      dos_test::differences(dos_test::read_video_state(folder.path()), model.video);
  EXPECT_EQ(differences, "");
  EXPECT_EQ(folder.output(), model.console);
  if (HasFailure()) {
    dos_test::write_video_state(model.video, folder.path() / "model");
    folder.keep(c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(scripts, dosbox_check, ::testing::ValuesIn(check_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Games that end by themselves ------------------------------------------

// The check program plays to the game's end and the report, written to the
// screen; text memory, the DAC and the registers must then be the model's.
struct ending_case {
  const char* name;
  std::string script;
  int worms_eaten;
  int raks_eaten;
  bool caught_in_net;
  int timeout_seconds;
};

const ending_case ending_cases[] = {
    {"esc", "0 space down\n0 space up\n2 up down\n9 esc down\n", 0, 0, false, 150},
    {"time_limit",  // the title waits out the 180 seconds: one pass, then the report
     "0 wait 181\n0 space down\n0 space up\n1 up down\n", 0, 0, false, 150},
    // 800 passes: about two minutes in DOSBox.
    {"all_eaten", test_support::read_file(fs::path(TORMA_DOS_TEST_SOURCE) / "eats_everything.txt"),
     5, 20, false, 330},
};

void PrintTo(const ending_case& c, std::ostream* out) {
  *out << c.name;
}

class dosbox_ending : public dosbox_test, public ::testing::WithParamInterface<ending_case> {};

TEST_P(dosbox_ending, LeavesTheTextScreenAsTheModelDoes) {
  const ending_case& c = GetParam();
  const dosbox_folder folder(TORMA_DOS_CHECK_COM);
  const auto script = host::parse_script(c.script, c.name).events;

  const model_run model = dos_test::run_on_model(script, std::nullopt, folder.path());
  ASSERT_EQ(model.status, 0) << model.console;
  EXPECT_EQ(model.worms_eaten, c.worms_eaten);
  EXPECT_EQ(model.raks_eaten, c.raks_eaten);
  EXPECT_EQ(model.caught_in_net, c.caught_in_net);
  ASSERT_EQ(model.video.text.size(), 0x8000u) << "the model ended in graphics";
  // The report stands at the top of the screen: "Все!" first.
  EXPECT_EQ(std::string(model.video.text.begin(), model.video.text.begin() + 8),
            "\x82\x07\xE1\x07\xA5\x07!\x07");

  host::write_key_file(folder.path() / "KEYS.DAT", script, std::nullopt);
  ASSERT_EQ(folder.run("TORMCHK.COM", true, c.timeout_seconds), 0);
  const std::string differences =
      dos_test::differences(dos_test::read_video_state(folder.path()), model.video);
  EXPECT_EQ(differences, "");
  if (HasFailure()) {
    dos_test::write_video_state(model.video, folder.path() / "model");
    folder.keep(std::string("ending_") + c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(endings, dosbox_ending, ::testing::ValuesIn(ending_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// --- TORMA.COM itself -------------------------------------------------------

// The start-up text in code page 866 up to the load of each data file.
const std::string title_line = "\r\n\x92\x8E\x90\x8C\x80.\r\n";
const std::string loading = "Loading map units:";
const std::string mode_line = ". done.\r\nSet 320x240x256_Xmode: .";

struct missing_case {
  const char* file;
  std::string text_before;
};

const missing_case missing_cases[] = {
    {"torm.pic", title_line + loading},
    {"lif.pic", title_line + loading + "."},
    {"worm.pic", title_line + loading + ".."},
    {"rak.pic", title_line + loading + "..."},
    {"v1.pic", title_line + loading + "...."},
    {"v2.pic", title_line + loading + "....."},
    {"tel.pic", title_line + loading + "......"},
    {"korg.pic", title_line + loading + "......."},
    {"palette", title_line + loading + "......." + mode_line},
    {"title.pic", title_line + loading + "......." + mode_line},
};

void PrintTo(const missing_case& c, std::ostream* out) {
  *out << c.file;
}

class dosbox_missing_file : public dosbox_test,
                            public ::testing::WithParamInterface<missing_case> {};

TEST_P(dosbox_missing_file, EndsWithStatusOneAfterTheTextBeforeItsLoad) {
  const missing_case& c = GetParam();
  const dosbox_folder folder(TORMA_DOS_COM);
  fs::remove(folder.path() / c.file);

  EXPECT_EQ(folder.run("TORMA.COM"), 1);
  EXPECT_EQ(folder.output(), c.text_before);
  const native_run native = run_natively(folder.path());
  EXPECT_EQ(native.status, 1);
  EXPECT_EQ(native.console, c.text_before);
}

INSTANTIATE_TEST_SUITE_P(data_files, dosbox_missing_file, ::testing::ValuesIn(missing_cases),
                         [](const auto& test) {
                           std::string name = test.param.file;
                           for (char& ch : name) {
                             if (ch == '.') ch = '_';
                           }
                           return name;
                         });

// A key at the title and Esc in play, pressed on a DOSBox window under Xvfb:
// the text is the native run's, byte for byte.
using dosbox_window = dosbox_test;

TEST_F(dosbox_window, PlaysWithKeysAsTheNativeRunDoes) {
  if (!installed("Xvfb") || !installed("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  const dosbox_folder folder(TORMA_DOS_COM);
  const native_run native = run_natively(folder.path(), "0 space down\n0 space up\n1 esc down\n");
  ASSERT_EQ(native.status, 0);

  const int status = run_here({TORMA_PLAY_WITH_KEYS, TORMA_DOSBOX_RUN, folder.path().string()});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(folder.output(), native.console);
  if (HasFailure()) folder.keep("window");
}

}  // namespace
