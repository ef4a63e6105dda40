// The passes a frontend counts from the PC calls (game::pass_boundary) are
// the game's own calls of run_pass, pass for pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play.h"
#include "game/program_image.h"
#include "pc/model/machine.h"
#include "temp_directory.h"

namespace {

// Counts passes by the boundary's rule and notes what it hears.
class pass_counter : public pc::model::machine_observer {
 public:
  game::pass_boundary passes;
  int begun = 0;
  std::vector<std::string> heard;  // since the last `clear`

  // A pass stays open after its clock check, so the read that begins the next one has to close it
  // first.
  void keyboard_port_read() override {
    if (passes.begins_pass()) {
      passes.end();
      passes.begin();
      ++begun;
      heard.push_back("begins pass " + std::to_string(begun));
    } else {
      heard.push_back("keyboard read");
    }
  }
  void input_status_polled() override {
    heard.push_back("input status");
    // The title waits for a key: a space ends it.
    if (!pc::model::machine::current()->keys().key_waiting()) {
      pc::model::machine::current()->keys().press(0x39, ' ');
    }
  }
  // The boundary's answer separates the clock check of a pass from other reads of the time.
  void time_read(uint32_t /*seconds*/) override {
    heard.push_back(passes.clock_read() ? "clock check" : "time read");
  }
  void video_mode_set(uint8_t /*mode*/) override {
    passes.end();
    heard.push_back("mode set");
  }
  void display_start_changed() override { heard.push_back("page flip"); }
  void speaker_changed(uint16_t /*hertz*/) override { heard.push_back("speaker"); }
};

// The program run on the machine takes no arguments, so it reaches the observer through this
// pointer, which the test sets before the run.
pass_counter* counter = nullptr;
// What fails inside the program is gathered here as text, and the test compares the list with an
// empty one after the run.
std::vector<std::string> failures;

void expect(bool holds, const std::string& what) {
  if (!holds) failures.push_back(what);
}

int play_pass_by_pass() {
  game::start_play();
  const pass_counter& c = *counter;
  expect(c.begun == 0 && !c.passes.open(), "start-up begins no pass");
  // Should play end early, the loop stops without a failure of its own; the test's final count of
  // 12 passes catches that.
  for (int pass = 1; pass <= 12 && !game::play_over(); ++pass) {
    // Only the notes are cleared, so the first and last belong to this pass alone, while begun
    // goes on counting and must equal the pass number.
    counter->heard.clear();
    game::run_pass();
    const std::string at = "pass " + std::to_string(pass) + ": ";
    expect(c.begun == pass, at + "run_pass begins exactly one pass");
    // The emptiness test comes first, since front() and back() of an empty vector are undefined.
    expect(!c.heard.empty() && c.heard.front() == "begins pass " + std::to_string(pass),
           at + "the pass begins with run_pass's first call, heard " +
               (c.heard.empty() ? std::string("nothing") : c.heard.front()));
    expect(!c.heard.empty() && c.heard.back() == "clock check",
           at + "the clock check is the pass's last call");
    // Here begins_pass() must already hold: the next keyboard read would open a new pass.
    expect(c.passes.open() && c.passes.begins_pass(), at + "the pass is complete and still open");
  }
  game::end_play();
  expect(!c.passes.open(), "end_play's mode set ends the last pass");
  return 0;
}

TEST(pass_boundary, EachRunPassIsOnePassFromItsKeyboardReadToItsClockCheck) {
  game::reset_program_image();
  test_support::temp_directory data;
  test_support::write_fixture_data(data);
  pass_counter observer;
  pc::model::machine_config config;
  config.data_directory = data.path();
  config.observer = &observer;
  // 2^60 nanoseconds is about 36 years, far longer than the twelve passes take.
  config.slice_nanoseconds = uint64_t{1} << 60;  // no slices among the calls heard
  pc::model::machine machine(config);
  counter = &observer;
  failures.clear();
  EXPECT_EQ(machine.run(play_pass_by_pass), 0);
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(observer.begun, 12);
}

}  // namespace
