// The window's X display going away (its server ended, its connection cut):
// Xlib would print its own two lines and end the process at once, leaving
// the outputs half-written. Watched, it is noted instead, and the run ends
// as for a hang-up, its outputs kept.
#pragma once

#include <SDL.h>

namespace host::window {

// Watches the display the window is on (nothing where it is not X11).
void watch_display(SDL_Window* window);
// The display went away since it was watched.
bool display_lost();

}  // namespace host::window
