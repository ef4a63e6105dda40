#include "host/window/display_loss.h"

#include <SDL_syswm.h>

#include <atomic>

#ifdef TORMA_WINDOW_X11
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#undef min
#undef max
#endif

namespace host::window {

namespace {

std::atomic<bool> lost{false};

#ifdef TORMA_WINDOW_X11
// Returning, instead of exiting, leaves the connection dead: every later
// Xlib call on it does nothing, so SDL goes on until the run has finished.
void keep_running(Display*, void*) {
  lost = true;
}

// Said once the run has stopped, by torma itself, not by Xlib. SDL keeps
// connections of its own besides the window's: whichever it was, it gets the
// handler that returns. Xlib holds the connection's lock while it calls this,
// so the field is set as it is, not through the call that would lock it.
int note_io_error(Display* display) {
  lost = true;
  display->exit_handler = keep_running;
  display->exit_handler_data = nullptr;
  return 0;
}
#endif

}  // namespace

void watch_display(SDL_Window* window) {
#ifdef TORMA_WINDOW_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  XSetIOErrorHandler(note_io_error);
  XSetIOErrorExitHandler(info.info.x11.display, keep_running, nullptr);
#else
  (void)window;
#endif
}

bool display_lost() {
  return lost;
}

}  // namespace host::window
