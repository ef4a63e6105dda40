// The calls between the web host and its page (page/torma-page.js). The
// page keeps its own state; these carry pictures, sound, text and events
// across. `pause` hands control to the browser for a while: the build's
// Asyncify turns it into an await, so the game's loop stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host::web::page {

// A pass of the game's main loop begins (0: the title waits for a key), at
// this virtual time.
void pass_begun(uint32_t pass, double virtual_seconds);
// Shows a picture of RGBA pixels on the canvas.
void show(int width, int height, const uint32_t* rgba);
// The PC left graphics for text mode (false) or entered it (true).
void graphics_mode(bool on);
// The speaker starts a tone (hertz > 0) or falls silent, at a virtual time.
void speaker(uint16_t hertz, double virtual_seconds);
// Text of the game's console (`errors` false) or torma's own messages.
void text(const char* bytes, std::size_t count, bool errors);
// Writes the canvas's picture of `rgba` as a PNG file in the virtual file
// system; false if it could not.
bool write_png(const std::string& path, int width, int height, const uint32_t* rgba);
// The game's own run took this long (wall milliseconds), as --timedemo
// times it natively.
void game_ran(double milliseconds);
// A replay is held (true) or goes on (false).
void replay_held(bool held);
// Gives the browser control back for about this long (0: just long enough
// to handle its events).
void pause(double milliseconds);
// The next event the page has queued, or none (-1): a key (its USB HID
// usage, and key_pressed if pressed), or one of the events below.
int next_event();
inline constexpr int key_pressed = 1 << 16;
inline constexpr int stop_requested = 1 << 17;
inline constexpr int focus_lost = 1 << 18;
// A replay: hold (low bit 1) or go on (0); one more pass, then hold; a
// rate of wall time, in thousandths in the low 16 bits.
inline constexpr int replay_hold = 1 << 19;
inline constexpr int replay_step = 1 << 25;
inline constexpr int replay_rate = 1 << 26;
// A gamepad's button (its index in the browser's standard layout in the
// low byte, down in bit 8), stick axis (axis in bits 16-19, its value +
// 32768 in the low 16 bits) or removal; the pad's number in bits 20-23.
inline constexpr int pad_button = 1 << 24;
inline constexpr int pad_axis = 1 << 27;
inline constexpr int pad_removed = 1 << 28;
// Wall time in milliseconds.
double now();

}  // namespace host::web::page
