#include "host/window/picture_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "host/window/window_icon.h"
#include "host/words/words.h"

namespace host::window {

namespace {

constexpr int base_width = 320;
constexpr int base_height = 240;
// What the picture fills: every mode a 4:3 screen, the 240-row game with
// square pixels, the 200-row title stretched, as a monitor showed them.
constexpr int aspect_width = 4;
constexpr int aspect_height = 3;
// The graphics modes' pictures, which share one whole factor.
constexpr int graphics_columns = 320;
constexpr int title_rows = 200;
constexpr int pond_rows = 240;
const char* const window_title = "ТОРМА";

// The rows per pixel nearest 4:3 for n columns per pixel.
int rows_for(int columns, int picture_width, int picture_height) {
  // Whole-number rounding to the nearest: half the divisor is added before dividing. For 3 columns
  // of a 320x200 picture the ideal is 3.6 rows, and (5760 + 800) / 1600 gives 4. picture_height
  // must not be 0.
  return std::max(
      1, (columns * picture_width * 3 * 2 + 4 * picture_height) / (4 * picture_height * 2));
}

// The most columns per pixel that fit, with their rows (at least 1).
int largest_fit(int output_width, int output_height, int picture_width, int picture_height) {
  // Starts at 1, so a picture too big for the output still gets one column per pixel. Rows never
  // shrink as n grows, so the first height that does not fit ends the search.
  int columns = 1;
  for (int n = 1; n * picture_width <= output_width; ++n) {
    if (rows_for(n, picture_width, picture_height) * picture_height > output_height) break;
    columns = n;
  }
  return columns;
}

// `pattern` is a whole message with a place (%s) for SDL's reason.
std::runtime_error sdl_failure(const char* pattern) {
  return std::runtime_error(format(pattern, SDL_GetError()));
}

}  // namespace

chosen_scale window_scale(int wanted, int usable_width, int usable_height, int frame_width,
                          int frame_height) {
  if (wanted > 0 && base_width * wanted + frame_width <= usable_width &&
      base_height * wanted + frame_height <= usable_height) {
    return {wanted, false};
  }
  // A tenth of the screen is left for the window's frame and the desktop.
  const int fit = std::max(
      1, std::min(usable_width * 9 / 10 / base_width, usable_height * 9 / 10 / base_height));
  return {fit, wanted > 0};
}

// Creates nothing, so a second call before the file is written gives the same name. Gaps left by
// deleted files are filled first.
std::filesystem::path next_screenshot(const std::filesystem::path& directory) {
  for (unsigned number = 1;; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "torma-%04u.png", number);
    const std::filesystem::path file = directory / name;
    // With the error code, a directory that cannot be read does not throw here: exists() gives
    // false and the name is returned.
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
      return file;
    }
  }
}

// Tries the full width first. For 1000x600 that needs 750 rows, too many, so the height becomes
// 600 and the width 800, with 100 pixels left on either side.
screen_area four_by_three_area(int output_width, int output_height) {
  int width = output_width;
  int height = output_width * aspect_height / aspect_width;
  if (height > output_height) {
    height = output_height;
    width = output_height * aspect_width / aspect_height;
  }
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

screen_area integer_area(int output_width, int output_height, int picture_width,
                         int picture_height) {
  int columns = largest_fit(output_width, output_height, picture_width, picture_height);
  if (picture_width == graphics_columns &&
      (picture_height == title_rows || picture_height == pond_rows)) {
    // In 960x720 the 240-row picture would fit at 3 (720 rows), but the 200-row one needs 4 rows
    // per pixel there, 800 in all, and fits only at 2. Both therefore use 2.
    columns = std::min(largest_fit(output_width, output_height, graphics_columns, title_rows),
                       largest_fit(output_width, output_height, graphics_columns, pond_rows));
  }
  const int width = picture_width * columns;
  const int height = picture_height * rows_for(columns, picture_width, picture_height);
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

prescale prescale_for(picture_filter filter, const screen_area& area, int picture_width,
                      int picture_height) {
  if (filter != picture_filter::sharp || picture_width <= 0 || picture_height <= 0) {
    return {1, 1};
  }
  // A 320x200 picture in a 1000x750 area gives 3 by 3, a 960x600 texture; linear scaling covers
  // the small remainder.
  return {std::max(1, area.width / picture_width), std::max(1, area.height / picture_height)};
}

picture_window::picture_window(int scale, bool fullscreen, bool integer_scale,
                               picture_filter filter)
    : scale_(scale), fullscreen_(fullscreen), integer_scale_(integer_scale), filter_(filter) {}

picture_window::~picture_window() {
  close();
}

std::string picture_window::open() {
  if (window_) {
    return {};
  }
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  chosen_scale chosen = window_scale(scale_, usable.w, usable.h);
  const int scale = chosen.scale;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen_) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window_ = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             base_width * scale, base_height * scale, flags);
  if (!window_) {
    throw sdl_failure(tr("cannot open the window: %s"));
  }
  if (scale_ > 0 && !fullscreen_ && !chosen.reduced) {
    // The window manager's frame (known once the window is shown) must fit
    // too: a window as tall as the screen would be pushed off its bottom.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
      chosen = window_scale(scale_, usable.w, usable.h, left + right, top + bottom);
      if (chosen.scale != scale) {
        SDL_SetWindowSize(window_, base_width * chosen.scale, base_height * chosen.scale);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
  }
  SDL_SetWindowMinimumSize(window_, base_width, base_height);
  set_icon();
  // The picture is small: scaling it on the CPU into the window's own
  // framebuffer costs less than a GL context where GL is itself software
  // (a virtual display). SDL_RENDER_DRIVER chooses another renderer.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    const auto failure = sdl_failure(tr("cannot draw in the window: %s"));
    close();
    throw failure;
  }
  redraw_ = true;
  if (!chosen.reduced) {
    return {};
  }
  return format(tr("--scale %d does not fit the screen (%dx%d); using %d"), scale_, usable.w,
                usable.h, chosen.scale);
}

void picture_window::set_icon() {
  // SDL only reads the pixels; the window keeps its own copy.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(window_icon_rgba), window_icon_size, window_icon_size, 32,
      window_icon_size * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
}

// The texture belongs to the renderer and the renderer to the window, so they go in that order.
// Nulled pointers make a repeated call harmless, as when the destructor follows an explicit close.
void picture_window::close() {
  if (texture_) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (renderer_) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  texture_width_ = 0;
  texture_height_ = 0;
  shown_ = {};
}

bool picture_window::minimised() const {
  return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void picture_window::show_state(const std::string& note, bool pause_mark) {
  if (!window_) {
    return;
  }
  const std::string title = note.empty() ? window_title : std::string(window_title) + " — " + note;
  SDL_SetWindowTitle(window_, title.c_str());
  // show() skips a picture it has already drawn, so a changed mark has to ask for a redraw to
  // appear or vanish.
  if (pause_mark != paused_) {
    paused_ = pause_mark;
    redraw_ = true;
  }
}

// Two upright bars in the picture's top right corner, light on a dark frame
// so that they show on any picture.
void picture_window::draw_pause_mark(const screen_area& area) {
  // The mark grows with the picture: an area 720 high gives a unit of 7, hence bars of 14 by 49.
  const int unit = std::max(1, area.height / 96);
  const int bar_width = 2 * unit, bar_height = 7 * unit;
  const int right = area.x + area.width - 3 * unit;
  const int top = area.y + 3 * unit;
  const SDL_Rect frame{right - 6 * unit, top - unit, 6 * unit, bar_height + 2 * unit};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
  SDL_RenderFillRect(renderer_, &frame);
  SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 230);
  const SDL_Rect bars[] = {{right - 5 * unit, top, bar_width, bar_height},
                           {right - 2 * unit, top, bar_width, bar_height}};
  SDL_RenderFillRects(renderer_, bars, 2);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

int picture_window::refresh_rate() const {
  SDL_DisplayMode mode{};
  // Before the window is open display 0 is asked, and also when SDL answers with a negative index.
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

void picture_window::show(const pc::model::indexed_picture& picture) {
  if (!window_) {
    return;
  }
  // The palette counts too: a change of colours alone alters the screen while the indices stay the
  // same.
  const bool same = picture.width == shown_.width && picture.height == shown_.height &&
                    picture.indices == shown_.indices && picture.palette == shown_.palette;
  if (same && !redraw_) {
    return;
  }
  redraw_ = false;
  if (!same) {
    shown_ = picture;
  }
  // The whole output is cleared on each draw, which also makes the black borders round the
  // picture.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (picture.width > 0 && picture.height > 0) {
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const screen_area area =
        integer_scale_ ? integer_area(output_width, output_height, picture.width, picture.height)
                       : four_by_three_area(output_width, output_height);
    // With integer scaling and the sharp filter these factors equal the area's own, so the texture
    // is copied to the screen one to one.
    const prescale blown_up = prescale_for(filter_, area, picture.width, picture.height);
    const int width = picture.width * blown_up.columns;
    const int height = picture.height * blown_up.rows;
    bool fresh_texture = false;
    if (!texture_ || texture_width_ != width || texture_height_ != height) {
      if (texture_) {
        SDL_DestroyTexture(texture_);
      }
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      SDL_SetTextureScaleMode(texture_, filter_ == picture_filter::nearest ? SDL_ScaleModeNearest
                                                                           : SDL_ScaleModeLinear);
      texture_width_ = width;
      texture_height_ = height;
      fresh_texture = true;
    }
    // A resized window can need a new, still empty texture for the same picture. When only the
    // pause mark changed, the old texture is used as it is.
    if (!same || fresh_texture) {
      std::array<uint32_t, 256> colours{};
      for (std::size_t i = 0; i < colours.size(); ++i) {
        const pc::model::rgb c = picture.palette[i];
        colours[i] = 0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
      }
      // Each pixel blown up to its whole block here; the texture's own
      // scaling does the rest.
      pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      uint32_t* out = pixels_.data();
      for (int y = 0; y < picture.height; ++y) {
        uint32_t* const row = out;
        const uint8_t* in = picture.indices.data() + static_cast<std::size_t>(y) * picture.width;
        for (int x = 0; x < picture.width; ++x) {
          out = std::fill_n(out, blown_up.columns, colours[in[x]]);
        }
        // The first output row is built pixel by pixel; the other rows of the block are copies of
        // it.
        for (int copy = 1; copy < blown_up.rows; ++copy) {
          out = std::copy(row, row + width, out);
        }
      }
      SDL_UpdateTexture(texture_, nullptr, pixels_.data(),
                        width * static_cast<int>(sizeof(uint32_t)));
    }
    const SDL_Rect to{area.x, area.y, area.width, area.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    // Drawn on the output after the texture, not into it, so removing the mark needs no new
    // upload.
    if (paused_) {
      draw_pause_mark(area);
    }
  }
  SDL_RenderPresent(renderer_);
}

void picture_window::toggle_fullscreen() {
  if (!window_) {
    return;
  }
  // The choice outlives close(): the next open() starts in the same mode.
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  redraw_ = true;
}

}  // namespace host::window
