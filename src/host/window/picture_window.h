// The window that plays the monitor: the modelled VGA's picture at 4:3, with
// sharp pixels, kept at 4:3 however the window is sized.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/model/vga.h"

namespace host::window {

// The window's size as a multiple of 320x240: `wanted` if given, else the
// largest that fits the usable screen with room for its frame (at least 1).
int window_scale(int wanted, int usable_width, int usable_height);

// Where a picture goes in a window's drawing area of output_width x
// output_height pixels when it is shown only at whole multiples of its
// pixels: n columns and the whole number of rows nearest the monitor's 4:3
// for each pixel, the largest that fits, centred (black borders round it).
struct screen_area {
  int x, y, width, height;
  friend bool operator==(const screen_area&, const screen_area&) = default;
};
screen_area integer_area(int output_width, int output_height, int picture_width,
                         int picture_height);

// "torma-0001.png", or the first higher number not yet in `directory`.
std::filesystem::path next_screenshot(const std::filesystem::path& directory);

class picture_window {
 public:
  // `integer_scale`: the picture only at whole multiples (see integer_area).
  picture_window(int scale, bool fullscreen, bool integer_scale = false);
  ~picture_window();
  picture_window(const picture_window&) = delete;
  picture_window& operator=(const picture_window&) = delete;

  // Opens the window; throws std::runtime_error if it cannot.
  void open();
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

 private:
  void set_icon();

  int scale_;
  bool fullscreen_;
  bool integer_scale_;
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
