// The game's entry point and its whole control flow: start-up, title, main
// loop and report. Returns the exit status, 0.
#pragma once

namespace game {

int main();

}  // namespace game
