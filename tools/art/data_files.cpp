#include "art/data_files.h"

#include <cctype>

#include "art/data_file_list.h"
#include "art/error.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace art {

using host::format;
using host::tr;
using host::tr_n;

namespace {

constexpr std::span<const picture_kind> kinds = listed::pictures;

// Splits at either slash, so "art\TITLE.PIC" gives "TITLE.PIC"; a path that ends in a slash gives
// an empty name.
std::string_view base_name(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

const std::string_view palette_data_name = listed::palette_data_name;
const std::string_view palette_asset_name = listed::palette_asset_name;

std::span<const picture_kind> picture_kinds() {
  return kinds;
}

const picture_kind* kind_for_file_name(std::string_view path) {
  const std::string_view name = base_name(path);
  for (const picture_kind& kind : kinds) {
    if (same_name(name, kind.data_name) || same_name(name, kind.asset_name)) {
      return &kind;
    }
  }
  return nullptr;
}

const picture_kind* kind_for_length(size_t bytes) {
  for (const picture_kind& kind : kinds) {
    if (kind.bytes() == bytes) {
      return &kind;
    }
  }
  return nullptr;
}

bool is_palette_file_name(std::string_view path) {
  return same_name(base_name(path), palette_data_name);
}

std::vector<uint8_t> picture_to_data(const picture& picture, const picture_kind& kind) {
  if (picture.width != kind.width || picture.height != kind.height) {
    throw art_error(format(tr("%s must be %dx%d, not %dx%d"), std::string(kind.data_name).c_str(),
                           kind.width, kind.height, picture.width, picture.height));
  }
  if (!kind.column_major) {
    return picture.pixels;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(kind.bytes());
  // Pixel (x, y) lands at byte x * height + y: at a height of 200, pixel (2, 5) is byte 405.
  for (int x = 0; x < kind.width; ++x) {
    for (int y = 0; y < kind.height; ++y) {
      bytes.push_back(picture.at(x, y));
    }
  }
  return bytes;
}

picture picture_from_data(const std::vector<uint8_t>& bytes, const picture_kind& kind,
                          const std::string& source) {
  if (bytes.size() != kind.bytes()) {
    throw art_error(
        format(tr_n("%s: %s is %zu bytes (%dx%d), this file is %zu byte",
                    "%s: %s is %zu bytes (%dx%d), this file is %zu bytes", bytes.size()),
               host::quoted_name(source).c_str(), std::string(kind.data_name).c_str(),
               std::size_t{kind.bytes()}, kind.width, kind.height, bytes.size()));
  }
  picture picture(kind.width, kind.height);
  if (!kind.column_major) {
    picture.pixels = bytes;
    return picture;
  }
  size_t k = 0;
  for (int x = 0; x < kind.width; ++x) {
    for (int y = 0; y < kind.height; ++y) {
      picture.at(x, y) = bytes[k++];
    }
  }
  return picture;
}

}  // namespace art
