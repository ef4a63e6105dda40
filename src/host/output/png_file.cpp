#include "host/output/png_file.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "host/output/indexed_png.h"
#include "host/output/output_file.h"
#include "host/words/words.h"

namespace host {

namespace {

bool to_stream(void* stream, const uint8_t* bytes, std::size_t count) {
  return std::fwrite(bytes, 1, count, static_cast<std::FILE*>(stream)) == count;
}

}  // namespace

std::optional<output_file> write_indexed_png(const std::filesystem::path& file,
                                             const pc::model::indexed_picture& picture) {
  output_file out(file, "");
  indexed_png_image image;
  image.width = picture.width;
  image.height = picture.height;
  image.indices = picture.indices.data();
  for (std::size_t i = 0; i < 256; ++i) {
    image.palette[i] = {picture.palette[i].red, picture.palette[i].green, picture.palette[i].blue};
  }
  // libpng's failures reach the user as torma's own message, not in its words.
  errno = 0;
  if (encode_indexed_png(image, to_stream, out.stream())) {
    if (errno == 0) out.fail(std::string(tr("the PNG library failed")));
    out.fail(errno);
  }
  out.finish();
  return out;
}

}  // namespace host
