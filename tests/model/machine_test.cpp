#include "pc/model/machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace pc::model {
namespace {

// Programs are plain functions; they leave what they saw here.
struct program_record {
  machine* current = nullptr;
  // Set by code placed after a call that must not return, so true means that an exit or a stop
  // came too late.
  bool reached_after_stop = false;
  uint8_t port_byte = 0;
  bool input_waiting = false;
  bool clock_stood_still = false;
  uint16_t key = 0;
  time_of_day time{};
  uint64_t speaker_on_time = 0;
  uint64_t speaker_off_time = 0;
  // An input, unlike the fields above: the test fills it before the run, because a program takes
  // no arguments.
  std::vector<uint16_t> delays;
} record;

// The number of the hook goes into the status of a requested stop, 40 plus its value: 41 for
// keyboard_port_read up to 44 for clock_slice. A test can so tell which hook ended the run.
enum class hook { none, keyboard_port_read, input_status_polled, time_read, clock_slice };

// A hook logs itself first, then does what the test switched on, and requests a stop last. The
// tests compare the log strings exactly, so a change of wording here must be made in the expected
// lists too. Hooks that use machine::current() need a machine that is running.
class recording_observer : public machine_observer {
 public:
  void keyboard_port_read() override {
    events.push_back("keyboard_port_read");
    // Queued before the read is answered, so the program must get 0x2A from this very read.
    if (deliver_on_port_read) machine::current()->keys().deliver_byte(0x2A);
    maybe_stop(hook::keyboard_port_read);
  }
  void input_status_polled() override {
    events.push_back("input_status_polled");
    if (press_on_poll) machine::current()->keys().press(0x39, ' ');
    maybe_stop(hook::input_status_polled);
  }
  void time_read(uint32_t seconds) override {
    events.push_back("time_read " + std::to_string(seconds));
    maybe_stop(hook::time_read);
  }
  void video_mode_set(uint8_t mode) override {
    events.push_back("video_mode_set " + std::to_string(mode));
  }
  void display_start_changed() override {
    // Asks the video model for the address instead of being told it, so the log also proves that
    // the new address is already in place when the hook is called.
    events.push_back("display_start_changed " +
                     std::to_string(machine::current()->video().start_address()));
  }
  void speaker_changed(uint16_t hertz) override {
    events.push_back("speaker_changed " + std::to_string(hertz));
    speaker_times.push_back(machine::current()->clock().now());
  }
  void console_output(const char* bytes, std::size_t count) override {
    events.push_back("console_output " + std::string(bytes, count));
  }
  void clock_slice() override {
    ++slices;
    events.push_back("clock_slice");
    // Each slice heard adds one more Enter, so a test with this on should hear few slices or take
    // the keys: the buffer holds sixteen.
    if (press_on_slice) machine::current()->keys().press(0x1C, '\r');
    maybe_stop(hook::clock_slice);
  }

  std::vector<std::string> events;
  std::vector<uint64_t> speaker_times;
  int slices = 0;
  bool deliver_on_port_read = false;
  bool press_on_poll = false;
  bool press_on_slice = false;
  hook stop_in = hook::none;
  int stop_calls = 0;

 private:
  void maybe_stop(hook h) {
    if (h != stop_in) return;
    // More than one call would mean that the program ran on after the first request.
    ++stop_calls;
    machine::current()->request_stop(40 + static_cast<int>(h));
  }
};

class machine_test : public ::testing::Test {
 protected:
  // The record is global and would otherwise carry results from one test into the next.
  void SetUp() override { record = {}; }

  // The default slice is 1000 seconds of virtual time, longer than the programs that rely on it
  // run, so clock_slice stays out of their logs. A second call destroys the machine of the first,
  // and references to that one must not be used any more.
  machine& make(uint32_t start_seconds = 0, uint64_t slice = 1'000'000'000'000) {
    machine_config config;
    config.observer = &observer;
    config.start_seconds = start_seconds;
    config.slice_nanoseconds = slice;
    m = std::make_unique<machine>(config);
    return *m;
  }

  recording_observer observer;
  // Declared after the observer so that it is destroyed first: the machine holds a pointer to the
  // observer.
  std::unique_ptr<machine> m;
};

TEST_F(machine_test, RunGivesTheProgramResultAndIsCurrentOnlyMeanwhile) {
  machine_config config;  // no observer: the machine has its own
  machine own(config);
  EXPECT_EQ(machine::current(), nullptr);
  EXPECT_EQ(own.run([] {
    // Kept for a check after the run, when machine::current() is null again.
    record.current = machine::current();
    pc::bios_set_video_mode(0x13);
    pc::dos_get_time();
    return 42;
  }),
            42);
  EXPECT_EQ(record.current, &own);
  EXPECT_EQ(machine::current(), nullptr);
}

// Returns normally only for a negative depth.
void exit_from_depth(int depth) {
  // From depth 20 the exit must leave 21 calls of this function and the program itself. If it
  // returned, the line at the end would set the flag.
  if (depth == 0) pc::dos_exit(3);
  if (depth > 0) exit_from_depth(depth - 1);
  record.reached_after_stop = true;
}

TEST_F(machine_test, DosExitFromDeepInsideEndsTheRunWithItsStatus) {
  machine& machine = make();
  EXPECT_EQ(machine.run([] {
    exit_from_depth(20);
    record.reached_after_stop = true;
    return 0;
  }),
            3);
  EXPECT_FALSE(record.reached_after_stop);
  EXPECT_EQ(machine::current(), nullptr);
  // The machine runs again, and ends the next run afresh.
  EXPECT_EQ(machine.run([] { return 5; }), 5);
  // A second exit after a normal run shows that neither the earlier status 3 nor the result 5 is
  // left over.
  EXPECT_EQ(machine.run([] {
    pc::dos_exit(9);
    return 0;
  }),
            9);
}

// The programs loop for ever, so only the stop can end the run. The flag after each call shows
// whether the call returned to the program once the stop was requested.
TEST_F(machine_test, AStopRequestedByTheObserverEndsTheRunWithinThatCall) {
  struct stop_case {
    hook in;
    int (*program)();
  };
  const stop_case cases[] = {
      {hook::keyboard_port_read,
       []() -> int {
         for (;;) {
           pc::in_byte(0x60);
           record.reached_after_stop = true;
         }
       }},
      {hook::input_status_polled,
       []() -> int {
         for (;;) {
           pc::dos_input_waiting();
           record.reached_after_stop = true;
         }
       }},
      {hook::time_read,
       []() -> int {
         for (;;) {
           pc::dos_get_time();
           record.reached_after_stop = true;
         }
       }},
      {hook::clock_slice,
       []() -> int {
         for (;;) {
           pc::out_byte(0x3D4, 0x0C);
           // Most writes here return normally, so the flag cannot be set after each one. A write
           // costs 500 ns and a slice is 1 ms, so the stop is due after about 2000 writes; a clock
           // past 2 ms means that it was missed.
           if (machine::current()->clock().now() > 2'000'000) record.reached_after_stop = true;
         }
       }},
  };
  for (const auto& c : cases) {
    const int h = static_cast<int>(c.in);
    SCOPED_TRACE(h);
    record = {};
    // Assigning keeps the observer at the same address, which is the one make() gives to the
    // machine. The hook to stop in must be set after this, since it is cleared here too.
    observer = {};
    observer.stop_in = c.in;
    machine& machine = make(0, 1'000'000);
    EXPECT_EQ(machine.run(c.program), 40 + h);
    EXPECT_EQ(observer.stop_calls, 1);
    EXPECT_FALSE(record.reached_after_stop);
    // The stop was spent on that run.
    observer.stop_in = hook::none;
    // A request left over from the first run would end this one with 40 + h instead of 1.
    EXPECT_EQ(machine.run([] {
      pc::delay_ms(1);
      return 1;
    }),
              1);
  }
}

TEST_F(machine_test, ObserverHooksComeInOrderAndBeforeTheAnswer) {
  observer.deliver_on_port_read = true;
  observer.press_on_poll = true;
  machine& machine = make(100);
  EXPECT_EQ(machine.run([] {
    pc::bios_set_video_mode(0x13);
    // A word written to 0x3D4 carries the register in its low byte and the value in its high byte.
    // Register 0x0C takes 0x4B, which makes the start address 0x4B00, or 19200. The later 0x800D
    // puts 0x80 in the low half: 0x4B80, or 19328.
    pc::out_word(0x3D4, 0x4B0C);  // a page flip: start address high
    pc::out_word(0x3D4, 0x000D);  // the low byte as it was: no change
    pc::out_word(0x3D4, 0x4B0C);  // the same again
    pc::out_word(0x3D4, 0x010E);  // another register
    pc::out_word(0x3D4, 0x800D);
    record.port_byte = pc::in_byte(0x60);
    record.input_waiting = pc::dos_input_waiting();
    // Gets the space that the observer pressed during the poll one line above: scan code 0x39,
    // character 0x20.
    record.key = pc::bios_read_key();
    pc::dos_get_time();
    pc::speaker_on(440);
    pc::speaker_off();
    pc::dos_write_stdout("hi\0\n", 4);
    return 0;
  }),
            0);
  EXPECT_EQ(record.port_byte, 0x2A);
  EXPECT_TRUE(record.input_waiting);
  EXPECT_EQ(record.key, 0x3920);
  // Only the two writes that changed the start address are logged, out of five to the CRT
  // controller. The last text needs its length, 15 + 4 = 19, because it holds a zero byte that
  // would otherwise end it.
  const std::vector<std::string> expected = {"video_mode_set 19",
                                             "display_start_changed 19200",
                                             "display_start_changed 19328",
                                             "keyboard_port_read",
                                             "input_status_polled",
                                             "time_read 100",
                                             "speaker_changed 440",
                                             "speaker_changed 0",
                                             std::string("console_output hi\0\n", 19)};
  EXPECT_EQ(observer.events, expected);
  EXPECT_EQ(machine.video().bios_mode(), 0x13);
}

// A query hears the slices first, so a key that a frontend queues there is
// answered at once; an effect is in place before its slices are heard. A
// pixel's writes (sequencer and video memory) hear none: the slices they
// pass are heard, once, at the next call of another kind.
TEST_F(machine_test, SlicesComeBeforeAQueryAndAfterAnEffect) {
  observer.press_on_slice = true;
  machine& machine = make(0, 1);  // every call passes a slice
  machine.run([] {
    // Nine writes here and one below each pass at least one slice, yet the log must show a single
    // clock_slice for all of them, at the key query.
    for (int pixel = 0; pixel < 3; ++pixel) {
      pc::out_byte(0x3C4, 0x02);
      pc::out_byte(0x3C5, 0x01);
      pc::write_video(0, 1);
    }
    pc::out_word(0x3C4, 0x0F02);
    // True only because the slice is heard before the answer: its hook presses Enter, and nothing
    // else has queued a key.
    record.input_waiting = pc::bios_key_waiting();
    pc::out_byte(0x3D4, 0x0C);
    pc::in_byte(0x60);
    pc::dos_input_waiting();
    pc::bios_set_video_mode(0x13);
    pc::dos_get_time();
    pc::speaker_on(440);
    pc::dos_write_stdout("x", 1);
    return 0;
  });
  EXPECT_TRUE(record.input_waiting);
  const std::vector<std::string> expected = {
      "clock_slice",                                 // the key wait
      "clock_slice",                                 // a CRT controller write
      "clock_slice",         "keyboard_port_read",   // the port read
      "clock_slice",         "input_status_polled",  // the input status
      "video_mode_set 19",   "clock_slice",          // the mode set
      "time_read 0",         "clock_slice",          // the time
      "speaker_changed 440", "clock_slice",          // the tone
      "console_output x",    "clock_slice",          // the text
  };
  EXPECT_EQ(observer.events, expected);
}

TEST_F(machine_test, TimeOfDayRunsOnVirtualTimeAndWrapsAtMidnight) {
  struct time_case {
    uint32_t start_seconds;
    std::vector<uint16_t> delays;
    time_of_day expected;
  };
  // Two delays of 1 s from 23:59:59 give 00:00:01. Hundredths are cut off, not rounded: 1234 ms
  // gives 23. A start of 86410 seconds is a day and 10 seconds, and counts as 00:00:10.
  const time_case cases[] = {
      {23 * 3600 + 59 * 60 + 59, {}, {23, 59, 59, 0}},
      {23 * 3600 + 59 * 60 + 59, {1000, 1000}, {0, 0, 1, 0}},
      {0, {1234}, {0, 0, 1, 23}},
      {13 * 3600 + 7 * 60 + 5, {59000, 990}, {13, 8, 4, 99}},
      {86400 + 10, {}, {0, 0, 10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start_seconds);
    record = {};
    record.delays = c.delays;
    observer = {};
    machine& machine = make(c.start_seconds);
    machine.run([] {
      for (const uint16_t ms : record.delays) pc::delay_ms(ms);
      record.time = pc::dos_get_time();
      return 0;
    });
    EXPECT_EQ(record.time.hours, c.expected.hours);
    EXPECT_EQ(record.time.minutes, c.expected.minutes);
    EXPECT_EQ(record.time.seconds, c.expected.seconds);
    EXPECT_EQ(record.time.hundredths, c.expected.hundredths);
    const uint32_t seconds =
        c.expected.hours * 3600u + c.expected.minutes * 60u + c.expected.seconds;
    // The observer is told whole seconds since midnight, after the wrap: 1 for the second case,
    // not 86401.
    EXPECT_EQ(observer.events, std::vector<std::string>{"time_read " + std::to_string(seconds)});
  }
}

TEST_F(machine_test, TheSpeakerTimelineFollowsVirtualTime) {
  machine& machine = make();
  machine.run([] {
    pc::delay_ms(3);
    pc::speaker_on(440);
    // Read straight after the call and compared with the timeline, so the call must add no time
    // after it has noted the change.
    record.speaker_on_time = machine::current()->clock().now();
    pc::delay_ms(5);
    pc::speaker_off();
    record.speaker_off_time = machine::current()->clock().now();
    return 0;
  });
  const std::vector<tone_change>& timeline = machine.sound().timeline();
  ASSERT_EQ(timeline.size(), 2u);
  EXPECT_EQ(timeline[0].time, record.speaker_on_time);
  EXPECT_EQ(timeline[0].hertz, 440);
  EXPECT_EQ(timeline[1].time, record.speaker_off_time);
  EXPECT_EQ(timeline[1].hertz, 0);
  EXPECT_GE(timeline[0].time, 3'000'000u);
  EXPECT_GE(timeline[1].time - timeline[0].time, 5'000'000u);
  // The gap may exceed the 5 ms delay by the cost of the calls, but by less than 0.1 ms.
  EXPECT_LT(timeline[1].time - timeline[0].time, 5'100'000u);
  EXPECT_EQ(observer.speaker_times, (std::vector<uint64_t>{timeline[0].time, timeline[1].time}));
  EXPECT_EQ(machine.sound().hertz(), 0);
}

TEST_F(machine_test, EachCallChargesItsCostAndADelayIsNotScaled) {
  machine_config config;
  // Every cost is halved at this speed, but the delay must still take its full 2 ms, which is the
  // 2,000,000,000 ps added at the end of the sum.
  config.speed = 2.0;
  machine machine(config);
  machine.run([] {
    // A word sent to a port counts as one write, so with the next line the sum has two port
    // writes, not three.
    pc::out_word(0x3C4, 0x0F02);
    pc::out_byte(0x61, 0);
    pc::in_byte(0x3C5);
    pc::write_video(0, 1);
    pc::bios_key_waiting();
    pc::dos_input_waiting();
    pc::delay_ms(2);
    return 0;
  });
  const virtual_clock& clock = machine.clock();
  const auto cost = [&clock](operation what) { return clock.cost_picoseconds(what); };
  EXPECT_EQ(clock.now_picoseconds(), 2 * cost(operation::port_write) + cost(operation::port_read) +
                                         cost(operation::video_write) + cost(operation::bios_call) +
                                         cost(operation::dos_call) + 2'000'000'000u);
}

// The thread's running clock passes to a machine run inside another's
// program and back: each machine's calls move only its own clock.
machine* inner_machine = nullptr;

TEST_F(machine_test, AMachineRunInsideAnotherKeepsItsOwnTime) {
  machine_config config;
  machine outer(config);
  config.speed = 2.0;  // other costs, which must not stay with the outer run
  machine inner(config);
  inner_machine = &inner;
  outer.run([] {
    pc::write_video(0, 1);
    inner_machine->run([] {
      pc::out_byte(0x61, 0);
      pc::out_byte(0x61, 0);
      return 0;
    });
    pc::write_video(1, 1);
    return 0;
  });
  // The second video write comes after the inner run, so it shows that the outer clock and its own
  // costs are back in use.
  EXPECT_EQ(outer.clock().now_picoseconds(),
            2 * outer.clock().cost_picoseconds(operation::video_write));
  EXPECT_EQ(inner.clock().now_picoseconds(),
            2 * inner.clock().cost_picoseconds(operation::port_write));
}

// What the adapter's pixel registers read during a run (they are held apart
// from the object while it runs).
struct adapter_reading {
  uint8_t map_mask = 0;
  uint8_t index_port = 0;
  uint8_t data_port = 0;
};
adapter_reading after_mode_set;
adapter_reading outer_reading;
adapter_reading inner_reading;

adapter_reading read_adapter() {
  adapter_reading r;
  r.map_mask = machine::current()->video().sequencer(0x02);
  r.index_port = pc::in_byte(0x3C4);
  r.data_port = pc::in_byte(0x3C5);
  return r;
}

TEST_F(machine_test, TheAdaptersPixelRegistersAreItsOwnDuringAndAfterARunAndInsideAnother) {
  machine_config config;
  machine outer(config);
  machine inner(config);
  inner_machine = &inner;
  after_mode_set = outer_reading = inner_reading = {};
  outer.run([] {
    pc::out_byte(0x3C4, 0x02);
    pc::out_byte(0x3C5, 0x01);
    pc::bios_set_video_mode(0x13);  // chain 4, all planes, index 0
    after_mode_set = read_adapter();
    pc::write_video(5, 0x11);  // plane 1, byte 4
    pc::out_byte(0x3C4, 0x04);
    pc::out_byte(0x3C5, 0x06);  // chain 4 off: Map Mask picks the planes
    pc::out_byte(0x3C4, 0x02);
    pc::out_byte(0x3C5, 0x04);  // plane 2
    pc::write_video(10, 0x55);
    // An adapter of no machine, written meanwhile, keeps to its own.
    auto other = std::make_unique<vga>();
    other->set_bios_mode(0x13);
    other->out_byte(0x3C4, 0x04);
    other->out_byte(0x3C5, 0x06);
    other->out_byte(0x3C4, 0x02);
    other->out_byte(0x3C5, 0x01);
    other->write_window(10, 0x44);
    record.port_byte = other->plane(0)[10];
    inner_machine->run([] {
      pc::bios_set_video_mode(0x13);
      pc::out_word(0x3C4, 0x0604);
      pc::out_word(0x3C4, 0x0802);  // plane 3
      pc::write_video(10, 0x66);
      inner_reading = read_adapter();
      return 0;
    });
    pc::write_video(11, 0x77);
    outer_reading = read_adapter();
    return 0;
  });
  EXPECT_EQ(record.port_byte, 0x44);
  EXPECT_EQ(after_mode_set.map_mask, 0x0F);
  EXPECT_EQ(after_mode_set.index_port, 0x00);
  EXPECT_EQ(outer_reading.map_mask, 0x04);
  EXPECT_EQ(outer_reading.index_port, 0x02);
  EXPECT_EQ(outer_reading.data_port, 0x04);
  EXPECT_EQ(inner_reading.map_mask, 0x08);
  EXPECT_EQ(inner_reading.data_port, 0x08);
  // After the runs, the objects hold them.
  EXPECT_EQ(outer.video().sequencer(0x02), 0x04);
  EXPECT_EQ(outer.video().in_byte(0x3C4), 0x02);
  EXPECT_EQ(inner.video().sequencer(0x02), 0x08);
  EXPECT_EQ(outer.video().plane(1)[4], 0x11);
  EXPECT_EQ(outer.video().plane(2)[10], 0x55);
  EXPECT_EQ(outer.video().plane(2)[11], 0x77);
  EXPECT_EQ(outer.video().plane(3)[10], 0x00);
  EXPECT_EQ(inner.video().plane(3)[10], 0x66);
  EXPECT_EQ(inner.video().plane(2)[10], 0x00);
  // And a write outside a run goes where the registers left it.
  outer.video().write_window(12, 0x99);
  EXPECT_EQ(outer.video().plane(2)[12], 0x99);
}

TEST_F(machine_test, TheObserverHearsEachSliceAtTheNextCall) {
  machine& machine = make(0, 1'000'000);
  machine.run([] {
    pc::delay_ms(1);
    pc::delay_ms(1);
    pc::delay_ms(5);                                         // one call, one slice
    for (int i = 0; i < 10'000; ++i) pc::write_video(0, 0);  // 2 ms of video writes
    pc::bios_key_waiting();
    return 0;
  });
  // The three delays are heard once each, even the one that passes five slices. The video writes
  // take 10,000 × 200 ns and hear nothing themselves; the key query after them hears the fourth.
  EXPECT_EQ(observer.slices, 4);
}

TEST(machine_config_check, AMachineNeedsASpeedInRange) {
  // Both ends of the range are taken. NaN needs its own row because it compares false with every
  // number, so a check for too small or too large would let it through.
  const struct {
    double speed;
    bool taken;
  } cases[] = {
      {0.0, false},          {-1.0, false},
      {std::nan(""), false}, {std::numeric_limits<double>::infinity(), false},
      {0.0099, false},       {0.01, true},
      {1.0, true},           {1000.0, true},
      {1000.5, false},       {1e5, false},
      {1e308, false},
  };
  for (const auto& c : cases) {
    machine_config config;
    config.speed = c.speed;
    if (c.taken) {
      EXPECT_NO_THROW(machine{config}) << c.speed;
      continue;
    }
    try {
      machine refused{config};
      // Reached only if the constructor did not throw.
      ADD_FAILURE() << c.speed << " was taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(error.what(), "machine speed must be from 0.01 to 1000") << c.speed;
    }
  }
}

// Costs keep the whole nanoseconds that recordings were timed with where that
// loses at most 1 %, and picoseconds below, so that none becomes nothing.
TEST(virtual_clock, CostsScaleWithTheMachineSpeed) {
  // At speed 3 a port write is 166.67 ns and becomes 167, a change of 0.2 %. At speed 7 a video
  // write is 28.57 ns; 29 would be 1.5 % off, so it stays at 28,571 ps. At speed 1000 it is 200
  // ps, which whole nanoseconds would turn into 0.
  const struct {
    double speed;
    uint64_t port_write, video_write, dos_call;  // picoseconds
  } cases[] = {
      {1.0, 500'000, 200'000, 15'000'000},           {2.0, 250'000, 100'000, 7'500'000},
      {0.5, 1'000'000, 400'000, 30'000'000},         {3.0, 167'000, 67'000, 5'000'000},
      {1.5, 333'000, 133'000, 10'000'000},           {7.0, 71'000, 28'571, 2'143'000},
      {0.01, 50'000'000, 20'000'000, 1'500'000'000}, {1000.0, 500, 200, 15'000},
  };
  for (const auto& c : cases) {
    const virtual_clock clock(c.speed, 1'000'000);
    EXPECT_EQ(clock.cost_picoseconds(operation::port_write), c.port_write) << c.speed;
    EXPECT_EQ(clock.cost_picoseconds(operation::video_write), c.video_write) << c.speed;
    EXPECT_EQ(clock.cost_picoseconds(operation::dos_call), c.dos_call) << c.speed;
  }
}

TEST_F(machine_test, TheClockAdvancesWithEveryCallAtEverySpeed) {
  for (const double speed : {0.01, 0.5, 1.0, 3.0, 64.0, 999.0, 1000.0}) {
    machine_config config;
    config.speed = speed;
    machine machine(config);
    record = {};
    machine.run([] {
      const virtual_clock& clock = machine::current()->clock();
      uint64_t before = clock.now_picoseconds();
      const auto advanced = [&] {
        // Compared in picoseconds, since at the highest speeds one call can take less than a
        // nanosecond.
        const bool moved = clock.now_picoseconds() > before;
        before = clock.now_picoseconds();
        return moved;
      };
      pc::out_byte(0x3C4, 2);
      record.clock_stood_still = !advanced();
      pc::in_byte(0x3C5);
      // Adds to the flag instead of replacing it, so one call that took no time fails the whole
      // speed.
      record.clock_stood_still |= !advanced();
      pc::write_video(0, 1);
      record.clock_stood_still |= !advanced();
      pc::bios_key_waiting();
      record.clock_stood_still |= !advanced();
      pc::dos_get_time();
      record.clock_stood_still |= !advanced();
      return 0;
    });
    EXPECT_FALSE(record.clock_stood_still) << speed;
  }
}

TEST(virtual_clock, ASliceIsDueOnceHoweverFarTheClockHasGone) {
  virtual_clock clock(1.0, 1000);
  clock.start_running();
  // True once per slice passed since the previous true answer, as the PC
  // calls hear slices.
  const auto slice_due = [&clock] {
    // Asking does not use up the slice. Only start_next_slice does, and without it the same slice
    // would be reported again.
    if (!clock.running_slice_passed()) return false;
    clock.start_next_slice();
    return true;
  };
  EXPECT_FALSE(slice_due());
  clock.advance(999);
  EXPECT_FALSE(slice_due());
  clock.advance(1);
  EXPECT_TRUE(slice_due());
  EXPECT_FALSE(slice_due());
  clock.advance(3500);  // at 4500: slices 2 to 4 passed
  EXPECT_TRUE(slice_due());
  EXPECT_FALSE(slice_due());
  clock.advance(499);
  EXPECT_FALSE(slice_due());
  // The next slice is due at 5000, the next multiple of 1000, and not at 5500, a full slice after
  // the late answer at 4500. A delay so does not shift the slices that follow.
  clock.advance(1);  // at 5000
  EXPECT_TRUE(slice_due());
  // Pairs with start_running, so that the clock, which is local to this test, is not left running
  // when it goes.
  clock.stop_running();
}

}  // namespace
}  // namespace pc::model
