// The window that plays the monitor: the modelled VGA's picture at 4:3, with
// sharp pixels, kept at 4:3 however the window is sized.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/settings/options.h"
#include "pc/model/vga.h"

namespace host::window {

// The window's size as a multiple of 320x240: `wanted` if given and the
// window with its frame (as the window manager draws it, when known) fits
// the usable screen at it, else the largest that fits with room for a frame
// (at least 1). `reduced` says that a wanted scale was too big.
struct chosen_scale {
  int scale;
  bool reduced;
  friend bool operator==(const chosen_scale&, const chosen_scale&) = default;
};
chosen_scale window_scale(int wanted, int usable_width, int usable_height, int frame_width = 0,
                          int frame_height = 0);

struct screen_area {
  int x, y, width, height;
  friend bool operator==(const screen_area&, const screen_area&) = default;
};

// Where a picture goes in a window's drawing area of output_width x
// output_height pixels: the largest 4:3 rectangle, centred.
screen_area four_by_three_area(int output_width, int output_height);

// Where a picture goes when it is shown only at whole multiples of its
// pixels: n columns and the whole number of rows nearest the monitor's 4:3
// for each pixel, the largest that fits, centred (black borders round it).
// The graphics modes (320 columns, 200 or 240 rows) share the n that fits
// both, so the title and the pond keep one size in a window of one size.
screen_area integer_area(int output_width, int output_height, int picture_width,
                         int picture_height);

// The whole factors a picture is blown up by before the filtered scaling to
// `area` (picture_filter): sharp blows it up so that every column and row is
// as wide as every other, and only their edges blend; for sharp, the largest whole multiples that
// do not exceed the area (at least 1); for the other filters 1.
struct prescale {
  int columns, rows;
  friend bool operator==(const prescale&, const prescale&) = default;
};
prescale prescale_for(picture_filter filter, const screen_area& area, int picture_width,
                      int picture_height);

// "torma-0001.png", or the first higher number not yet in `directory`.
std::filesystem::path next_screenshot(const std::filesystem::path& directory);

class picture_window {
 public:
  // `integer_scale`: the picture only at whole multiples (see integer_area).
  picture_window(int scale, bool fullscreen, bool integer_scale = false,
                 picture_filter filter = picture_filter::sharp);
  ~picture_window();
  picture_window(const picture_window&) = delete;
  picture_window& operator=(const picture_window&) = delete;

  // Opens the window; throws std::runtime_error if it cannot. Gives a line
  // to tell the person when the asked-for scale did not fit the screen.
  std::string open();
  void close();
  bool is_open() const { return window_ != nullptr; }
  SDL_Window* sdl_window() const { return window_; }
  // The host display's refresh rate in hertz (60 when it does not say).
  int refresh_rate() const;

  // Shows the picture, unless it is the one on screen and the window needs
  // no redraw.
  void show(const pc::model::indexed_picture& picture);
  // The window was uncovered or resized: draw again.
  void redraw() { redraw_ = true; }
  void toggle_fullscreen();
  // The title bar's addition after the game's name ("paused", "4x"), and
  // whether the pause mark is over the picture: the window's own, never part
  // of the PC's picture, so captures and screenshots never show it.
  void show_state(const std::string& note, bool pause_mark);
  // The window is minimised (or hidden): nothing of it is seen.
  bool minimised() const;

 private:
  void set_icon();
  void draw_pause_mark(const screen_area& area);

  int scale_;
  bool fullscreen_;
  bool integer_scale_;
  picture_filter filter_;
  bool paused_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0;
  int texture_height_ = 0;
  pc::model::indexed_picture shown_;
  bool redraw_ = true;
  std::vector<uint32_t> pixels_;
};

}  // namespace host::window
