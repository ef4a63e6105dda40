// The game as a service to the platform: the program's life in four steps,
// which `main` runs in order and which tests and benchmarks call directly.
#pragma once

namespace game {

// Start-up: the console lines, the sprite files, the graphics mode and the
// palette, the starting values, the pond, the game clock, the title until a
// key is waiting, and the 240-line mode with its palette.
void start_play();
// One pass of the main loop: one frame.
void run_pass();
// The main loop stops before the next pass.
bool play_over();
// Back to text mode and the report.
void end_play();

// The values play begins with (part of start_play).
void set_starting_values();

}  // namespace game
