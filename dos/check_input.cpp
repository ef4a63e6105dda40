// TORMCHK.COM, the check program: the same game, with the keyboard port and
// the key tests fed from the key file. Passes are counted as the headless
// host counts them, by the game's rule (game::pass_boundary), and a pass's
// events arrive as it begins; the title's events arrive when it polls for a
// key. Where the host would stop at the pass limit, the VGA's state is
// written to files.
#include "game/play.h"
#include "pc/dos/hardware.h"
#include "pc/dos/input.h"
#include "pc/dos/key_file.h"
#include "pc/dos/video_dump.h"
#include "pc/pc.h"

namespace pc::dos {

namespace {

using namespace key_file;

// The keyboard as the model has it: the last byte on port 0x60, and the
// BIOS buffer, which drops a keystroke it has no room for.
class scripted_keyboard {
 public:
  uint8_t port() const { return port_; }
  bool waiting() const { return count_ > 0; }
  void deliver_byte(uint8_t byte) { port_ = byte; }
  void press(uint8_t code, uint8_t character) {
    port_ = code;
    if (count_ == entries) return;
    buffer_[(head_ + count_) % entries] = static_cast<uint16_t>(code << 8 | character);
    ++count_;
  }
  void release(uint8_t code) { port_ = code | 0x80; }
  uint16_t take() {
    if (count_ == 0) return 0;
    const uint16_t key = buffer_[head_];
    head_ = static_cast<uint8_t>((head_ + 1) % entries);
    --count_;
    return key;
  }

 private:
  static constexpr uint8_t entries = 16;
  uint8_t port_ = 0;
  uint16_t buffer_[entries] = {};
  uint8_t head_ = 0;
  uint8_t count_ = 0;
};

scripted_keyboard keys;
int16_t key_handle = -1;
uint32_t max_passes = no_pass_limit;
record next_event;
bool have_event = false;

uint32_t pass = 0;
game::pass_boundary passes;
bool title_ended = false;

// The next event, read from the file when first needed; null at its end.
const record* peek() {
  if (!have_event && key_handle >= 0) {
    if (int21_transfer(0x3F, key_handle, &next_event, sizeof next_event) == sizeof next_event) {
      have_event = true;
    } else {
      int21_close(key_handle);
      key_handle = -1;
    }
  }
  return have_event ? &next_event : nullptr;
}

void consume() {
  have_event = false;
}

void deliver(const record& event) {
  switch (event.what) {
    case key_down:
      keys.press(event.code, event.character);
      break;
    case key_up:
      keys.release(event.code);
      break;
    case raw_byte:
      keys.deliver_byte(event.code);
      break;
    default:
      break;
  }
}

// A title wait passes the PC's time at once: the BIOS tick count that DOS
// reads the time of day from moves on by the wait (1193182 / 65536 ticks a
// second, rounded), as the model's clock moves on while the title waits,
// without waiting as long in DOSBox.
void wait_milliseconds(uint32_t milliseconds) {
  constexpr uint32_t ticks_per_day = 0x1800B0;
  uint32_t ticks = 0;
  while (milliseconds > 0) {
    // In tenths of a second, up to 35,000 at a time, so the product fits.
    const uint32_t slice = milliseconds > 3500000 ? 3500000 : milliseconds;
    ticks += (slice / 100 * 119318 + 32768) / 65536;
    milliseconds -= slice;
  }
  int1a_set_ticks((int1a_ticks() + ticks) % ticks_per_day);
}

void begin_pass() {
  ++pass;
  passes.begin();
  const record* event;
  while ((event = peek()) != nullptr && event->pass < pass) {
    consume();  // events of passes that were skipped never arrive
  }
  while ((event = peek()) != nullptr && event->pass == pass) {
    deliver(*event);
    consume();
  }
}

}  // namespace

uint8_t keyboard_port() {
  if (passes.begins_pass()) {
    passes.end();
    if (max_passes != no_pass_limit && pass >= max_passes) {
      int21_exit(write_video_state() ? 0 : dump_failed_status);
    }
    begin_pass();
  }
  return keys.port();
}

bool bios_key_waiting() {
  return keys.waiting();
}

uint16_t bios_read_key() {
  return keys.take();
}

bool dos_input_waiting() {
  if (title_ended) {
    return keys.waiting();
  }
  // A wait holds the title only while no key is waiting: the game leaves it
  // as soon as one is.
  const record* event;
  while (!keys.waiting() && (event = peek()) != nullptr && event->pass == 0) {
    if (event->what == title_wait) {
      wait_milliseconds(event->milliseconds);
    } else {
      deliver(*event);
    }
    consume();
  }
  if (!keys.waiting()) {
    int21_exit(stalled_status);
  }
  // The title ends now; the rest of its events come with it, unwaited.
  while ((event = peek()) != nullptr && event->pass == 0) {
    deliver(*event);
    consume();
  }
  title_ended = true;
  return true;
}

void time_was_read() {
  passes.clock_read();
}

void video_mode_was_set() {
  passes.end();
}

}  // namespace pc::dos

bool pc::dos::open_key_file() {
  key_handle = int21_open(0x3D00, key_file::file_name);
  key_file::header header;
  bool valid =
      key_handle >= 0 && int21_transfer(0x3F, key_handle, &header, sizeof header) == sizeof header;
  for (int i = 0; valid && i < 4; ++i) {
    valid = header.magic[i] == key_file::magic[i];
  }
  if (valid) {
    max_passes = header.max_passes;
  }
  return valid;
}
