/*
 * Forwards the host's calls to the page's JavaScript object and brings its answers back. Each
 * function in the namespace is a thin wrapper over an EM_JS function, which runs its JavaScript
 * body directly; the clock alone comes from Emscripten itself. Flags cross as 0 or 1 and are
 * turned back into booleans on the other side. Module.tormaPage must exist before the first call
 * that uses it.
 */
#include "host/web/page_bridge.h"

#include <emscripten.h>

// The page's side lives in Module.tormaPage (see page/torma-page.js).

EM_JS(void, torma_page_pass_begun, (uint32_t pass, double seconds),
      { Module.tormaPage.passBegun(pass, seconds); });
// The pixels cross as an address in the program's memory, not as an array.
EM_JS(void, torma_page_show, (int width, int height, const uint32_t* rgba),
      { Module.tormaPage.show(width, height, rgba); });
EM_JS(void, torma_page_graphics_mode, (int on), { Module.tormaPage.graphicsMode(on != 0); });
EM_JS(void, torma_page_speaker, (int hertz, double seconds),
      { Module.tormaPage.speaker(hertz, seconds); });
// slice copies the bytes out of the heap, so the page's array stays valid after the caller reuses
// its buffer.
EM_JS(void, torma_page_text, (const char* bytes, size_t count, int errors),
      { Module.tormaPage.text(HEAPU8.slice(bytes, bytes + count), errors != 0); });
EM_JS(int, torma_page_write_png, (const char* path, int width, int height, const uint32_t* rgba),
      { return Module.tormaPage.writePng(UTF8ToString(path), width, height, rgba) ? 1 : 0; });
EM_JS(void, torma_page_game_ran, (double milliseconds),
      { Module.tormaPage.gameRan(milliseconds); });
EM_JS(void, torma_page_replay_held, (int held), { Module.tormaPage.replayHeld(held != 0); });
// handleSleep suspends the C++ stack until wakeUp is called, and the caller then goes on after its
// call to pause.
EM_JS(void, torma_page_pause, (double milliseconds), {
  Asyncify.handleSleep(function(wakeUp) { Module.tormaPage.resumeAfter(milliseconds, wakeUp); });
});
EM_JS(int, torma_page_next_event, (), { return Module.tormaPage.nextEvent(); });

namespace host::web::page {

void pass_begun(uint32_t pass, double virtual_seconds) {
  torma_page_pass_begun(pass, virtual_seconds);
}

void show(int width, int height, const uint32_t* rgba) {
  torma_page_show(width, height, rgba);
}

void graphics_mode(bool on) {
  torma_page_graphics_mode(on ? 1 : 0);
}

void speaker(uint16_t hertz, double virtual_seconds) {
  torma_page_speaker(hertz, virtual_seconds);
}

void text(const char* bytes, std::size_t count, bool errors) {
  torma_page_text(bytes, count, errors ? 1 : 0);
}

bool write_png(const std::string& path, int width, int height, const uint32_t* rgba) {
  return torma_page_write_png(path.c_str(), width, height, rgba) != 0;
}

void game_ran(double milliseconds) {
  torma_page_game_ran(milliseconds);
}

void replay_held(bool held) {
  torma_page_replay_held(held ? 1 : 0);
}

void pause(double milliseconds) {
  torma_page_pause(milliseconds);
}

int next_event() {
  return torma_page_next_event();
}

double now() {
  return emscripten_get_now();
}

}  // namespace host::web::page
