#include "host/window/picture_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "host/window/window_icon.h"

namespace host::window {

namespace {

constexpr int base_width = 320;
constexpr int base_height = 240;
// What the picture fills: every mode a 4:3 screen, the 240-row game with
// square pixels, the 200-row title stretched, as a monitor showed them.
constexpr int logical_width = 640;
constexpr int logical_height = 480;
const char* const window_title = "ТОРМА";

std::runtime_error sdl_failure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

int window_scale(int wanted, int usable_width, int usable_height) {
  if (wanted > 0) {
    return wanted;
  }
  // A tenth of the screen is left for the window's frame and the desktop.
  const int fit =
      std::min(usable_width * 9 / 10 / base_width, usable_height * 9 / 10 / base_height);
  return std::max(fit, 1);
}

std::filesystem::path next_screenshot(const std::filesystem::path& directory) {
  for (unsigned number = 1;; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "torma-%04u.png", number);
    const std::filesystem::path file = directory / name;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
      return file;
    }
  }
}

screen_area integer_area(int output_width, int output_height, int picture_width,
                         int picture_height) {
  int columns = 1, rows = 1;
  for (int n = 1; n * picture_width <= output_width; ++n) {
    // The rows per pixel that make the picture nearest 4:3.
    const int m =
        std::max(1, (n * picture_width * 3 * 2 + 4 * picture_height) / (4 * picture_height * 2));
    if (m * picture_height > output_height) break;
    columns = n;
    rows = m;
  }
  const int width = picture_width * columns;
  const int height = picture_height * rows;
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

picture_window::picture_window(int scale, bool fullscreen, bool integer_scale)
    : scale_(scale), fullscreen_(fullscreen), integer_scale_(integer_scale) {}

picture_window::~picture_window() {
  close();
}

void picture_window::open() {
  if (window_) {
    return;
  }
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int scale = window_scale(scale_, usable.w, usable.h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen_) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window_ = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             base_width * scale, base_height * scale, flags);
  if (!window_) {
    throw sdl_failure("cannot open the window");
  }
  SDL_SetWindowMinimumSize(window_, base_width, base_height);
  set_icon();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels
  // The picture is small: scaling it on the CPU into the window's own
  // framebuffer costs less than a GL context where GL is itself software
  // (a virtual display). SDL_RENDER_DRIVER chooses another renderer.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    const auto failure = sdl_failure("cannot draw in the window");
    close();
    throw failure;
  }
  if (!integer_scale_) {
    SDL_RenderSetLogicalSize(renderer_, logical_width, logical_height);
  }
  redraw_ = true;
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

int picture_window::refresh_rate() const {
  SDL_DisplayMode mode{};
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
  const bool same = picture.width == shown_.width && picture.height == shown_.height &&
                    picture.indices == shown_.indices && picture.palette == shown_.palette;
  if (same && !redraw_) {
    return;
  }
  redraw_ = false;
  if (!same) {
    shown_ = picture;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (picture.width > 0 && picture.height > 0) {
    bool fresh_texture = false;
    if (!texture_ || texture_width_ != picture.width || texture_height_ != picture.height) {
      if (texture_) {
        SDL_DestroyTexture(texture_);
      }
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   picture.width, picture.height);
      texture_width_ = picture.width;
      texture_height_ = picture.height;
      fresh_texture = true;
    }
    if (!same || fresh_texture) {
      std::array<uint32_t, 256> colours{};
      for (std::size_t i = 0; i < colours.size(); ++i) {
        const pc::model::rgb c = picture.palette[i];
        colours[i] = 0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
      }
      pixels_.resize(picture.indices.size());
      std::transform(picture.indices.begin(), picture.indices.end(), pixels_.begin(),
                     [&colours](uint8_t index) { return colours[index]; });
      SDL_UpdateTexture(texture_, nullptr, pixels_.data(),
                        picture.width * static_cast<int>(sizeof(uint32_t)));
    }
    if (integer_scale_) {
      int output_width = 0, output_height = 0;
      SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
      const screen_area area =
          integer_area(output_width, output_height, picture.width, picture.height);
      const SDL_Rect to{area.x, area.y, area.width, area.height};
      SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    } else {
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
  }
  SDL_RenderPresent(renderer_);
}

void picture_window::toggle_fullscreen() {
  if (!window_) {
    return;
  }
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  redraw_ = true;
}

}  // namespace host::window
