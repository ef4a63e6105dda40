#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "art/png_codec.h"
#include "captured_output.h"
#include "decoded_gif.h"
#include "host/run/game_run.h"
#include "host/settings/exit_status.h"
#include "read_file.h"
#include "temp_directory.h"

namespace {

using test_support::read_file;
using test_support::temp_directory;

struct run_result {
  // Starts at a value that no test here expects, so a result that was never filled in fails its
  // check.
  int status = -1;
  std::string out;  // the game's standard output, as bytes
  std::string err;  // torma's own messages
};

// A final newline adds no empty line and a last line without one still counts, so the size of the
// result is the number of passes in a trace. Empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A headless run on a fixture data set, with the game's text as exact bytes.
class headless_run : public ::testing::Test {
 protected:
  // Each test has two folders of its own: data_ for the game's files, which a test may damage, and
  // work_ for the script and whatever the run writes. Code page 866 output lets the tests compare
  // bytes with the constants below.
  headless_run() {
    test_support::write_fixture_data(data_);
    options_.headless = true;
    options_.data_directory = data_.path();
    options_.console = host::console_encoding::cp866;
  }
  // Writes keys.txt anew and points the options at it, so a second call in one test replaces the
  // earlier script.
  void script(const std::string& text) {
    options_.script_file = work_.write("keys.txt", {text.begin(), text.end()});
  }
  // The listener may be null; one that is passed in has to live until the run returns. The
  // settings come from options_ as they stand at the call.
  run_result run(host::session_listener* listener = nullptr) {
    run_result result;
    const test_support::captured_output out, err;
    result.status = host::run_game(options_, {out.file(), err.file()}, listener, false);
    // The text is read only after run_game has returned, when the run has written everything.
    result.out = out.text();
    result.err = err.text();
    return result;
  }
  // Call this after a run with trace_file set: the option is dereferenced without a check. It
  // reads whichever file the option names now, not the one an earlier run used.
  std::vector<std::string> trace() { return lines_of(read_file(*options_.trace_file)); }

  temp_directory data_;
  temp_directory work_;
  // Kept between runs in one test, so a second run() sees everything the first was given unless
  // the test changes it.
  host::options options_;
};

// The start-up text in code page 866, up to the mode switch.
const std::string title_line = "\r\n\x92\x8E\x90\x8C\x80.\r\n";
// The dots count loaded files: when one of the first eight is missing, the line stops with one dot
// for each file before it.
const std::string loaded = "Loading map units:........ done.\r\n";
const std::string mode_line = "Set 320x240x256_Xmode: .";
// Joining the strings here works because constants in one source file are initialised in the order
// of their definitions; this one has to stay below its parts.
const std::string start_up = title_line + loaded + mode_line;
// "Все!", "Съедено мотылей: ", "Съедено раков: ".
const std::string closing = "\x82\xE1\xA5!\r\n";
// Both labels end before the number; each test appends the count, a full stop and the line end.
const std::string worms_label = "\x91\xEA\xA5\xA4\xA5\xAD\xAE \xAC\xAE\xE2\xEB\xAB\xA5\xA9: ";
const std::string raks_label = "\x91\xEA\xA5\xA4\xA5\xAD\xAE \xE0\xA0\xAA\xAE\xA2: ";
const std::string caught = "\x82\xEB \xAF\xAE\xA3\xA8\xA1\xAB\xA8 \xA2 \xE1\xA5\xE2\xEF\xE5!\r\n";

TEST_F(headless_run, EscInTheFirstPassDrawsOneFrameAndReports) {
  script("0 space down\n1 esc down\n");
  options_.trace_file = work_.path() / "trace.jsonl";
  const run_result result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, start_up + closing + worms_label + "0.\r\n" + raks_label + "0.\r\n");
  EXPECT_EQ(result.err, "");
  const auto passes = trace();
  // The pass in which Esc arrives is still played and traced, so Esc in pass 1 leaves one line,
  // not none.
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_NE(passes[0].find("\"pass\":1,"), std::string::npos);
  EXPECT_NE(passes[0].find("\"game_over\":1,"), std::string::npos);
}

TEST_F(headless_run, AWormEatenBeepsInItsPassAndANetIsReported) {
  // One turn left and full ahead: a worm at pass 22, a net at pass 23.
  script("0 space down\n1 left down\n2 left up\n3 up down\n30 esc down\n");
  options_.trace_file = work_.path() / "trace.jsonl";
  const run_result result = run();
  EXPECT_EQ(result.status, 0);
  const auto passes = trace();
  ASSERT_EQ(passes.size(), 30u);
  // Index 20 is pass 21, one before the worm is eaten. Its empty list shows that the beep doesn't
  // come early.
  EXPECT_NE(passes[20].find("\"beeps\":[],"), std::string::npos);
  EXPECT_NE(passes[21].find("\"worms_eaten\":1,"), std::string::npos) << passes[21];
  EXPECT_NE(passes[21].find("\"beeps\":[600],"), std::string::npos) << passes[21];
  EXPECT_NE(passes[22].find("\"caught_in_net\":1,"), std::string::npos) << passes[22];
  // The net stops the player in the same pass, but the run goes on until Esc in pass 30, which is
  // why the trace has 30 lines.
  EXPECT_NE(passes[22].find("\"speed\":0,"), std::string::npos) << passes[22];
  EXPECT_EQ(result.out,
            start_up + closing + caught + worms_label + "1.\r\n" + raks_label + "0.\r\n");
}

TEST_F(headless_run, TraceHasEveryFieldInOrder) {
  script("0 space down\n1 left down\n2 left up\n3 esc down\n");
  options_.trace_file = work_.path() / "trace.jsonl";
  ASSERT_EQ(run().status, 0);
  const auto passes = trace();
  ASSERT_EQ(passes.size(), 3u);
  const char* keys[] = {"pass",         "player_x",    "player_y",    "view_x",    "view_y",
                        "heading",      "speed",       "step_x",      "step_y",    "scroll_x",
                        "scroll_y",     "worms_eaten", "raks_eaten",  "all_eaten", "caught_in_net",
                        "game_over",    "rak_x",       "rak_y",       "rak_alive", "worm_alive",
                        "random_state", "shown_page",  "hidden_page", "beeps",     "clock",
                        "end_time"};
  // The search position only moves forward, so a field that comes before its predecessor is not
  // found and the test fails. The quotes and the colon in the search text keep a key from matching
  // inside a longer name.
  std::size_t at = 0;
  for (const char* key : keys) {
    const std::size_t found = passes[0].find(std::string("\"") + key + "\":", at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
  EXPECT_NE(passes[0].find("\"heading\":0.5233333333333333,"), std::string::npos) << passes[0];
  // Releasing the key in pass 2 stops the turn, so the heading stays what pass 1 made it.
  EXPECT_NE(passes[1].find("\"heading\":0.5233333333333333,"), std::string::npos) << passes[1];
  // The closing brace in the expected text also proves that this is the last field of the line.
  EXPECT_NE(passes[0].find("\"end_time\":180}"), std::string::npos) << passes[0];
  EXPECT_NE(passes[0].find("\"rak_x\":[677,"), std::string::npos) << passes[0];
}

TEST_F(headless_run, TheGameEndsOnTheTimeLimit) {
  script("0 space down\n");
  options_.trace_file = work_.path() / "trace.jsonl";
  // The start is 86340 seconds into the day and the game lasts 180, so it ends at 86520, which is
  // 120 once the 86400 seconds of a day are taken off. An end time that did not wrap would never
  // be reached by a clock that does.
  options_.start_seconds = 23 * 3600 + 59 * 60;  // across midnight
  const run_result result = run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, start_up + closing + worms_label + "0.\r\n" + raks_label + "0.\r\n");
  const auto passes = trace();
  ASSERT_GT(passes.size(), 100u);
  EXPECT_NE(passes.back().find("\"game_over\":1,"), std::string::npos);
  EXPECT_NE(passes.back().find("\"clock\":120,"), std::string::npos) << passes.back();
  // The pass before the last still reads 119, so the game stops in the first pass that reaches 120
  // and not one later.
  EXPECT_NE(passes[passes.size() - 2].find("\"clock\":119,"), std::string::npos);
}

TEST_F(headless_run, AKeyPressedLateEndsTheGameAfterOnePass) {
  // The time limit of 180 seconds runs during the title too. A wait of 181 uses it up before the
  // key arrives, and the first pass then finds the game over.
  script("0 wait 181\n0 enter down\n");
  options_.trace_file = work_.path() / "trace.jsonl";
  EXPECT_EQ(run().status, 0);
  EXPECT_EQ(trace().size(), 1u);
}

TEST_F(headless_run, AMissingDataFileEndsTheRunWithStatusOne) {
  const auto& names = test_support::data_file_names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A fresh folder for each name keeps exactly one file missing at a time; removing from a
    // shared folder would make every later round fail on the first name.
    temp_directory partial;
    test_support::write_fixture_data(partial);
    std::filesystem::remove(partial.path() / names[i]);
    options_.data_directory = partial.path();
    script("0 space down\n1 esc down\n");
    const run_result result = run();
    EXPECT_EQ(result.status, 1) << names[i];
    // The text written before that file's load, and nothing more.
    const std::string expected =
        i < 8 ? title_line + "Loading map units:" + std::string(i, '.') : start_up;
    // With i = 2 the text stops after two dots. From i = 8 on, the loading line is complete and
    // the mode line is already out when the load fails.
    EXPECT_EQ(result.out, expected) << names[i];
    EXPECT_NE(result.err.find(names[i]), std::string::npos) << result.err;
    // The system's own reason must reach the user along with the file's name.
    EXPECT_NE(result.err.find("No such file"), std::string::npos) << result.err;
  }
}

TEST_F(headless_run, ADataFileThatIsNotARegularFileIsRefusedAtOnce) {
  // A FIFO would hold the open until something wrote to it.
  for (const char* name : {"torm.pic", "palette"}) {
    temp_directory odd;
    test_support::write_fixture_data(odd);
    std::filesystem::remove(odd.path() / name);
    // Mode 0600 lets the owner read the FIFO, so the refusal can only come from the kind of file
    // and not from its permissions.
    ASSERT_EQ(mkfifo((odd.path() / name).c_str(), 0600), 0);
    options_.data_directory = odd.path();
    script("0 space down\n1 esc down\n");
    const run_result result = run();
    EXPECT_EQ(result.status, host::exit_status::data_file) << name;
    // The message is compared whole, path and reason included, so a change of wording in the
    // program has to be made here too.
    EXPECT_EQ(result.err, "torma: cannot open data file \"" + (odd.path() / name).string() +
                              "\": not a regular file\n");
  }
}

TEST_F(headless_run, FilesLongerThanTheirFormatPlayAsTheirFirstBytes) {
  script("0 space down\n1 up down\n4 esc down\n");
  options_.trace_file = work_.path() / "trace.jsonl";
  // One capture of the title and one of a game frame, so that extra bytes in the picture files
  // would show as well as those that change play.
  options_.capture_passes = {0, 3};
  options_.capture_directory = work_.path() / "exact";
  ASSERT_EQ(run().status, 0);
  for (const auto& name : test_support::data_file_names()) {
    auto bytes = data_.read(name);
    // The same folder is reused: each file keeps its original bytes and gets 500 more at the end.
    bytes.insert(bytes.end(), 500, 0x3F);
    data_.write(name, bytes);
  }
  // New names for the second run's output keep the first run's files for the comparison below.
  options_.trace_file = work_.path() / "trace-long.jsonl";
  options_.capture_directory = work_.path() / "long";
  ASSERT_EQ(run().status, 0);
  EXPECT_EQ(read_file(work_.path() / "trace.jsonl"), read_file(work_.path() / "trace-long.jsonl"));
  for (const char* capture : {"pass-00000.png", "pass-00003.png"}) {
    EXPECT_EQ(read_file(work_.path() / "exact" / capture),
              read_file(work_.path() / "long" / capture));
  }
}

TEST_F(headless_run, ShortAndEmptyFilesStillPlay) {
  // Three bytes and no bytes at all stand for a file cut short and an empty one. Neither counts as
  // missing, so the run must not end with an error status.
  data_.write("torm.pic", {1, 2, 3});
  data_.write("palette", {});
  data_.write("title.pic", {});
  script("0 space down\n2 esc down\n");
  const run_result result = run();
  EXPECT_EQ(result.status, 0);
  // Only the beginning of the output is compared; the report that follows may say anything.
  EXPECT_EQ(result.out.substr(0, start_up.size()), start_up);
}

TEST_F(headless_run, TheSameScriptGivesTheSameRunEveryTime) {
  script("0 wait 1.5\n0 space down\n1 left down\n3 up down\n20 right down\n40 esc down\n");
  options_.capture_passes = {0, 1, 2, 39};
  std::vector<std::string> outputs;
  for (const char* name : {"first", "second"}) {
    options_.trace_file = work_.path() / (std::string(name) + ".jsonl");
    options_.capture_directory = work_.path() / name;
    const run_result result = run();
    ASSERT_EQ(result.status, 0);
    // Text, trace and captures go into one string, with file names among the bytes, so a capture
    // that is absent or named differently also makes the two runs differ.
    std::string everything = result.out + read_file(*options_.trace_file);
    for (const auto& file : std::filesystem::directory_iterator(*options_.capture_directory)) {
      everything += file.path().filename().string() + read_file(file.path());
    }
    outputs.push_back(everything);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(lines_of(read_file(work_.path() / "first.jsonl")).size(), 40u);
}

TEST_F(headless_run, CapturesArePagesOfTheRightSize) {
  script("0 space down\n2 esc down\n");
  options_.capture_passes = {0, 2};
  options_.capture_directory = work_.path() / "captures";
  ASSERT_EQ(run().status, 0);
  const std::string title = read_file(work_.path() / "captures" / "pass-00000.png");
  const std::string frame = read_file(work_.path() / "captures" / "pass-00002.png");
  ASSERT_GT(title.size(), 24u);
  ASSERT_GT(frame.size(), 24u);
  // A PNG keeps its height big-endian in bytes 20 to 23, after the signature, the chunk header and
  // the width. The low two bytes are enough here: 0x00 and 0xF0 give 240. The casts stop bytes
  // above 127 from turning negative, and the size checks above make the indexing valid.
  const auto height = [](const std::string& png) {
    return (static_cast<unsigned char>(png[22]) << 8) | static_cast<unsigned char>(png[23]);
  };
  EXPECT_EQ(height(title), 200);
  EXPECT_EQ(height(frame), 240);
  // Pass 1 was played but not asked for, so it must leave no file.
  EXPECT_FALSE(std::filesystem::exists(work_.path() / "captures" / "pass-00001.png"));
}

// What the monitor shows at the start of chosen passes.
class screen_watcher : public host::session_listener {
 public:
  explicit screen_watcher(std::set<uint32_t> passes) : passes_(std::move(passes)) {}
  // Has to be called before the first watched pass, since before_pass uses the pointer without a
  // check. The machine belongs to the session; it is only borrowed here.
  void attached(host::game_session&, pc::model::machine& machine) override { machine_ = &machine; }
  void before_pass(uint32_t pass) override {
    if (passes_.contains(pass)) shown[pass] = machine_->video().scan_out().indices;
  }
  std::map<uint32_t, std::vector<uint8_t>> shown;

 private:
  std::set<uint32_t> passes_;
  pc::model::machine* machine_ = nullptr;
};

TEST_F(headless_run, ACaptureIsThePictureThePassComposedAndTheNextOneShows) {
  // The frame a pass composes goes on the screen in the pass after it, so it
  // is what the monitor shows when the pass after that begins.
  script("0 space down\n1 up down\n12 esc down\n");
  options_.capture_passes = {1, 6, 9};
  options_.capture_directory = work_.path() / "captures";
  // Each watched pass is a captured one plus two: the frame composed in pass 1 is put on the
  // screen during pass 2 and is there when pass 3 begins. Esc in pass 12 leaves room for the last
  // of them, 11.
  screen_watcher watcher({3, 8, 11});
  ASSERT_EQ(run(&watcher).status, 0);
  for (const uint32_t pass : options_.capture_passes) {
    SCOPED_TRACE(pass);
    char name[32];
    std::snprintf(name, sizeof name, "pass-%05u.png", static_cast<unsigned>(pass));
    const std::string bytes = read_file(*options_.capture_directory / name);
    const art::indexed_png png = art::decode_indexed_png({bytes.begin(), bytes.end()}, name);
    // Checked first because the lookup on the next line would insert an empty picture for a pass
    // that was never recorded.
    ASSERT_EQ(watcher.shown.count(pass + 2), 1u);
    EXPECT_EQ(png.picture.pixels, watcher.shown[pass + 2]);
  }
}

// The dots of a row of text cells in a captured text screen: '#' where the
// foreground is, '.' elsewhere.
std::vector<std::string> text_dots(const art::picture& screen, int row, int first_cell, int cells) {
  std::vector<std::string> dots;
  for (int y = row * 16; y < row * 16 + 16; ++y) {
    std::string line;
    for (int x = first_cell * 9; x < (first_cell + cells) * 9; ++x) {
      // The bottom right pixel serves as the background colour, so that corner must be blank in
      // any screen passed in.
      line += screen.at(x, y) == screen.at(719, 399) ? '.' : '#';
    }
    dots.push_back(line);
  }
  return dots;
}

art::picture captured(const std::filesystem::path& file) {
  const std::string bytes = read_file(file);
  return art::decode_indexed_png({bytes.begin(), bytes.end()}, file.string()).picture;
}

TEST_F(headless_run, TextScreensAreCapturedAtTheStartAndTheEnd) {
  script("0 space down\n1 esc down\n");
  options_.capture_start_screen = true;
  options_.capture_end_screen = true;
  options_.capture_directory = work_.path() / "captures";
  ASSERT_EQ(run().status, 0);
  const art::picture start = captured(work_.path() / "captures" / "start.png");
  const art::picture end = captured(work_.path() / "captures" / "end.png");
  ASSERT_EQ(start.width, 720);
  ASSERT_EQ(start.height, 400);
  ASSERT_EQ(end.width, 720);
  ASSERT_EQ(end.height, 400);
  // Letters from each part of the code page, drawn by the font: "ТОРМА." on
  // the start-up screen's second row (0x80 to 0x9F), "Все!" on the report's
  // first (0x82, 0xE1, 0xA5).
  struct cells_case {
    // Held by reference, so the decoded screens must outlive the table of cases.
    const art::picture& screen;
    int row;
    std::vector<std::string> dots;
  };
  const cells_case cases[] = {
      {start,
       1,
       {
           "......................................................",
           "......................................................",
           ".######...#####...######...##...##.....#..............",
           ".######..##...##...##..##..###.###....###.............",
           ".#.##.#..##...##...##..##..#######...##.##............",
           "...##....##...##...##..##..#######..##...##...........",
           "...##....##...##...#####...##.#.##..##...##...........",
           "...##....##...##...##......##...##..#######...........",
           "...##....##...##...##......##...##..##...##...........",
           "...##....##...##...##......##...##..##...##...........",
           "...##....##...##...##......##...##..##...##.....##....",
           "..####....#####...####.....##...##..##...##.....##....",
           "......................................................",
           "......................................................",
           "......................................................",
           "......................................................",
       }},
      {end,
       0,
       {
           "....................................",
           "....................................",
           "######........................##....",
           ".##..##......................####...",
           ".##..##......................####...",
           ".##..##...#####....#####.....####...",
           ".#####...##...##..##...##.....##....",
           ".##..##..##.......#######.....##....",
           ".##..##..##.......##..........##....",
           ".##..##..##.......##................",
           ".##..##..##...##..##...##.....##....",
           "######....#####....#####......##....",
           "....................................",
           "....................................",
           "....................................",
           "....................................",
       }},
  };
  for (const auto& c : cases) {
    // The width of the expected drawing gives the number of cells: 54 columns are 6 cells, 36 are
    // 4.
    const int cells = static_cast<int>(c.dots[0].size()) / 9;
    EXPECT_EQ(text_dots(c.screen, c.row, 0, cells), c.dots) << "row " << c.row;
  }
  // The start-up screen's cursor stands after the last line's full stop.
  EXPECT_EQ(text_dots(start, 3, 24, 1)[13], "#########");
}

TEST_F(headless_run, AWaitAfterAKeyCannotHoldTheTitle) {
  // The key ends the title at once; the events after the wait still arrive.
  script("0 space down\n0 wait 5\n0 left down\n2 esc down\n");
  options_.trace_file = work_.path() / "trace.jsonl";
  options_.capture_passes = {0};
  options_.capture_directory = work_.path() / "captures";
  ASSERT_EQ(run().status, 0);
  EXPECT_TRUE(std::filesystem::exists(work_.path() / "captures" / "pass-00000.png"));
  const auto passes = trace();
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_NE(passes[0].find("\"heading\":0.5233333333333333,"), std::string::npos) << passes[0];
  // Had the title been held for the 5 second wait, the clock would read at least 5 in the first
  // pass.
  EXPECT_NE(passes[0].find("\"clock\":1,"), std::string::npos) << passes[0];
}

// When the title began to wait, each pass began and text mode came back, in
// virtual nanoseconds.
class run_timing : public host::session_listener {
 public:
  void attached(host::game_session&, pc::model::machine& machine) override { machine_ = &machine; }
  void title_polled() override {
    // The title is polled again and again while it waits; only the first poll marks its beginning.
    if (!title) title = machine_->clock().now();
  }
  void before_pass(uint32_t pass) override {
    // Pass 0 is the title and is left out, which keeps the index at one less than the pass number.
    if (pass > 0) pass_starts.push_back(machine_->clock().now());
  }
  void video_mode_set(uint8_t mode) override {
    (mode == 0x03 ? text_mode : graphics_mode) = machine_->clock().now();
  }
  std::optional<uint64_t> title;
  std::vector<uint64_t> pass_starts;  // pass n at [n - 1]
  std::optional<uint64_t> text_mode;
  std::optional<uint64_t> graphics_mode;  // the last switch to it

 private:
  pc::model::machine* machine_ = nullptr;
};

TEST_F(headless_run, TheGifShowsEachCapturedPageFromItsFlipToTheNext) {
  script("0 wait 1.5\n0 space down\n1 up down\n3 left down\n4 left up\n30 esc down\n");
  run_timing timing;
  options_.gif_file = work_.path() / "run.gif";
  // Pass 0 is included for the title, and 30 is the pass in which Esc arrives.
  for (uint32_t pass = 0; pass <= 30; ++pass) options_.capture_passes.insert(pass);
  options_.capture_directory = work_.path() / "captures";
  ASSERT_EQ(run(&timing).status, 0);
  ASSERT_TRUE(timing.title && timing.text_mode);
  ASSERT_EQ(timing.pass_starts.size(), 30u);
  const auto capture = [&](uint32_t pass) {
    char name[32];
    std::snprintf(name, sizeof name, "pass-%05u.png", pass);
    const std::string bytes = read_file(*options_.capture_directory / name);
    const art::indexed_png png = art::decode_indexed_png({bytes.begin(), bytes.end()}, name);
    pc::model::indexed_picture picture;
    picture.width = png.picture.width;
    picture.height = png.picture.height;
    picture.indices = png.picture.pixels;
    // Entries beyond the file's palette keep their initial value, and the limit of 256 protects
    // the fixed-size table.
    for (std::size_t i = 0; i < png.plte.size() && i < 256; ++i) {
      picture.palette[i] = {png.plte[i].r, png.plte[i].g, png.plte[i].b};
    }
    return picture;
  };
  int width = 0;
  // 31 frames are expected: the title, one black frame and the pages of passes 1 to 29. The page
  // of pass 30 is composed, but text mode returns before a flip can show it.
  const auto frames = test_support::decode_gif(*options_.gif_file, &width);
  EXPECT_EQ(width, 320);

  // The title for its wait, centred between black rows; then the black
  // pages of the mode switch and of pass 1; then each pass's page, shown by
  // the next pass's flip, up to the last one before text mode.
  ASSERT_EQ(frames.size(), 31u);
  const auto title = capture(0);
  const auto title_colours = test_support::colours_of(title);
  // The title has 200 lines on a canvas of 240, so it starts 20 rows of 320 pixels down.
  EXPECT_TRUE(
      std::equal(title_colours.begin(), title_colours.end(), frames[0].canvas.begin() + 20 * 320));
  EXPECT_TRUE(frames[0].palette == title.palette);
  EXPECT_TRUE(std::all_of(frames[1].canvas.begin(), frames[1].canvas.end(), [](pc::model::rgb c) {
    return c == pc::model::rgb{0, 0, 0};
  }));
  // Running sum of the delays, in hundredths of a second since the title appeared. Here it is the
  // moment the page of pass 1 comes on.
  int shown_from = frames[0].delay + frames[1].delay;
  // GIF delays are in hundredths of a second; one is 1e7 nanoseconds.
  const auto hundredths = [&](uint64_t time) {
    return static_cast<double>(time - *timing.title) / 1e7;
  };
  EXPECT_NEAR(frames[0].delay, hundredths(*timing.graphics_mode), 0.5);
  EXPECT_GE(frames[0].delay, 150);  // the script holds the title for 1.5 s
  for (uint32_t pass = 1; pass < 30; ++pass) {
    SCOPED_TRACE(pass);
    // Pass 1 is frame 2, after the title and the black frame.
    const test_support::decoded_frame& frame = frames[pass + 1];
    const auto page = capture(pass);
    EXPECT_TRUE(frame.canvas == test_support::colours_of(page));
    EXPECT_TRUE(frame.palette == page.palette);
    // Shown from the flip in the next pass until the one after it.
    EXPECT_GE(shown_from, hundredths(timing.pass_starts[pass]) - 0.5);
    // The page of pass 29 has no later flip to end it, so the return to text mode is its limit.
    const uint64_t until = pass + 1 < 30 ? timing.pass_starts[pass + 1] : *timing.text_mode;
    EXPECT_LE(shown_from, hundredths(until) + 0.5);
    shown_from += frame.delay;
  }
  // The sum is still within half a hundredth at the end, so rounding each delay must not let the
  // error build up over the frames.
  EXPECT_NEAR(shown_from, hundredths(*timing.text_mode), 0.5);
}

TEST_F(headless_run, MaxPassesStopsWithoutAReport) {
  script("0 space down\n");
  options_.max_passes = 5;
  options_.trace_file = work_.path() / "trace.jsonl";
  const run_result result = run();
  EXPECT_EQ(result.status, 0);
  // The pass limit breaks off after the mode line, with no closing text or counts.
  EXPECT_EQ(result.out, start_up);
  EXPECT_EQ(trace().size(), 5u);
}

// A run of no passes (a session stopped at the title records one) ends at
// the title with nothing left to play; a run of one pass still needs a key.
TEST_F(headless_run, ARunOfNoPassesEndsAtTheTitle) {
  struct limit_case {
    const char* script;
    std::optional<uint32_t> max_passes;
    int status;
  };
  const limit_case cases[] = {
      {"# max-passes 0\n0 wait 0.5\n", std::nullopt, 0},
      {"", 0u, 0},
      {"0 wait 2\n", 0u, 0},
      {"", 1u, 2},
      {"0 wait 2\n", 1u, 2},
  };
  for (const limit_case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " max " +
                 (c.max_passes ? std::to_string(*c.max_passes) : "none"));
    script(c.script);
    options_.max_passes = c.max_passes;
    options_.trace_file = work_.path() / "trace.jsonl";
    const run_result result = run();
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, start_up);
    if (c.status == 0) {
      EXPECT_EQ(result.err, "");
      EXPECT_TRUE(trace().empty());
    }
  }
}

// Shown as UTF-8 on a terminal, a run that stops mid-line (a pass limit, a
// missing data file) ends that line, so torma's message and the prompt start
// on their own lines.
TEST_F(headless_run, ARunStoppedMidLineEndsTheLineOnTheTerminal) {
  options_.console = host::console_encoding::utf8;
  script("0 space down\n");
  options_.max_passes = 2;
  EXPECT_TRUE(run().out.ends_with("Set 320x240x256_Xmode: .\n"));
  // The second load stops at the third file, hence two dots. The pass limit is still set but plays
  // no part, as the run fails before any pass.
  std::filesystem::remove(data_.path() / "worm.pic");
  const run_result failed = run();
  EXPECT_EQ(failed.status, 1);
  EXPECT_TRUE(failed.out.ends_with("Loading map units:..\n")) << failed.out;
  EXPECT_TRUE(failed.err.starts_with("torma: cannot open data file")) << failed.err;
}

TEST_F(headless_run, APictureThatCannotBeWrittenSaysWhy) {
  script("0 space down\n1 esc down\n");
  options_.capture_passes = {0};
  options_.capture_directory = work_.path() / "captures";
  // A directory under the capture's own name makes the write fail whatever rights the user has,
  // which a read-only folder would not do for root.
  std::filesystem::create_directories(work_.path() / "captures" / "pass-00000.png");
  const run_result result = run();
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("pass-00000.png\": Is a directory"), std::string::npos) << result.err;
}

TEST_F(headless_run, ARunThatWouldNeverEndIsRefused) {
  // Each script leaves the title without a key: one is empty, one only waits, and one presses its
  // key in pass 1, which is never reached.
  for (const char* text : {"", "0 wait 2\n", "1 esc down\n"}) {
    script(text);
    const run_result result = run();
    EXPECT_EQ(result.status, 2) << text;
    EXPECT_NE(result.err.find("waits for a key"), std::string::npos) << result.err;
  }
  // With no script at all the message has to name the option that supplies one.
  options_.script_file.reset();
  const run_result result = run();
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("--script FILE"), std::string::npos) << result.err;
}

TEST_F(headless_run, AMalformedScriptIsNamedWithItsLine) {
  script("0 space down\n1 flap down\n");
  const run_result result = run();
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("keys.txt:2:"), std::string::npos) << result.err;
  // The script is checked before the game starts, so not even the title line has been written.
  EXPECT_EQ(result.out, "");
}

// The timing line comes after the report, which stays as it was; its passes
// are the trace's, its virtual seconds the machine's.
TEST_F(headless_run, ATimedemoAddsOneLineOfPassesAndSecondsAfterTheReport) {
  script("0 space down\n5 esc down\n");
  // The run without the option comes first and supplies the report that the timed output must
  // begin with.
  const run_result plain = run();
  options_.timedemo = true;
  options_.trace_file = work_.path() / "trace.jsonl";
  const run_result timed = run();
  EXPECT_EQ(timed.status, plain.status);
  ASSERT_TRUE(timed.out.starts_with(plain.out)) << timed.out;
  const std::string line = timed.out.substr(plain.out.size());
  unsigned passes = 0;
  double real = -1, per_second = -1, virtual_seconds = -1;
  char end = 0;
  // All five conversions must succeed. The newline is read as a character because a newline in the
  // format would match any white space, or none.
  ASSERT_EQ(std::sscanf(line.c_str(),
                        "timedemo: %u passes, %lf s real, %lf passes a second, %lf s virtual%c",
                        &passes, &real, &per_second, &virtual_seconds, &end),
            5)
      << line;
  EXPECT_EQ(end, '\n');
  EXPECT_EQ(passes, trace().size());
  EXPECT_GE(real, 0);
  EXPECT_GE(per_second, 0);
  // Five passes, the title and the start-up at about a tenth of a second each.
  EXPECT_GT(virtual_seconds, 0.3);
  EXPECT_LT(virtual_seconds, 3.0);
}

TEST_F(headless_run, ASpeedTheMachineRefusesEndsTheRunWithAMessage) {
  const struct {
    const char* script;
    std::optional<double> speed;
    const char* error;  // after "torma: "
  } cases[] = {
      {"0 space down\n", std::nan(""), "machine speed must be from 0.01 to 1000\n"},
      {"0 space down\n", -1.0, "machine speed must be from 0.01 to 1000\n"},
      {"0 space down\n", 1e5, "machine speed must be from 0.01 to 1000\n"},
      {"# speed nan\n0 space down\n", std::nullopt,
       "keys.txt:1: speed: expected a speed from 0.01 to 1000 (1 is the standard machine), not "
       "\"nan\"\n"},
  };
  for (const auto& c : cases) {
    script(c.script);
    // An empty value clears the speed left by the case before, so the last case is decided by the
    // script's own speed line.
    options_.speed = c.speed;
    const run_result result = run();
    EXPECT_EQ(result.status, host::exit_status::error) << c.error;
    const std::string script_path = options_.script_file->parent_path().string() + "/";
    // A bad option gives the bare message, while a bad script line is preceded by the script's
    // folder; the table holds the text without that folder, which changes with each run.
    EXPECT_TRUE(result.err == "torma: " + std::string(c.error) ||
                result.err == "torma: " + script_path + c.error)
        << result.err;
    EXPECT_EQ(result.out, "");
  }
}

// Makes a folder at one output's name once the run has ended, before its
// outputs are named: that output cannot take its name.
class name_taker : public host::session_listener {
 public:
  explicit name_taker(std::filesystem::path name) : name_(std::move(name)) {}
  void finished() override {
    std::filesystem::remove(name_);
    std::filesystem::create_directory(name_);
  }

 private:
  std::filesystem::path name_;
};

// A run whose trace, GIF or one of its captures cannot take its name at
// the end fails, and every output of the run before it stays as it was.
TEST_F(headless_run, AnOutputThatCannotTakeItsNameLeavesEveryOutputAsItWas) {
  script("0 space down\n1 up down\n12 esc down\n");
  const std::filesystem::path folder = work_.path() / "out";
  std::filesystem::create_directory(folder);
  options_.trace_file = folder / "trace.jsonl";
  options_.gif_file = folder / "run.gif";
  options_.capture_passes = {5};
  options_.capture_end_screen = true;
  options_.capture_directory = folder;
  ASSERT_EQ(run().status, 0);
  const char* const outputs[] = {"trace.jsonl", "run.gif", "pass-00005.png", "end.png"};
  std::map<std::string, std::string> before;
  for (const char* name : outputs) {
    before[name] = "old " + std::string(name);
    std::ofstream(folder / name, std::ios::binary) << before[name];
  }
  for (const char* failing : outputs) {
    SCOPED_TRACE(failing);
    name_taker taker(folder / failing);
    const run_result result = run(&taker);
    EXPECT_EQ(result.status, host::exit_status::error);
    EXPECT_NE(result.err.find("\"" + (folder / failing).string() + "\": Is a directory\n"),
              std::string::npos)
        << result.err;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"end.png", "pass-00005.png", "run.gif", "trace.jsonl"}))
        << "no temporary file left";
    for (const char* name : outputs) {
      if (name != failing) {
        EXPECT_EQ(read_file(folder / name), before[name]) << name;
      }
    }
    std::filesystem::remove(folder / failing);
    std::ofstream(folder / failing, std::ios::binary) << before[failing];
  }
}

}  // namespace
