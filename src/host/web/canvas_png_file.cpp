// PNG captures in the web build: the picture is drawn on the page's canvas
// and the browser's own encoder writes the file, so a capture is exactly
// what the canvas shows at that pass.
#include <stdexcept>
#include <vector>

#include "host/output/png_file.h"
#include "host/web/page_bridge.h"
#include "host/web/rgba_picture.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

std::optional<output_file> write_indexed_png(const std::filesystem::path& file,
                                             const pc::model::indexed_picture& picture) {
  std::vector<uint32_t> rgba;
  web::to_rgba(picture, rgba);
  if (!web::page::write_png(file.string(), picture.width, picture.height, rgba.data())) {
    throw std::runtime_error(format(tr("cannot write %s"), quoted_name(file).c_str()));
  }
  return std::nullopt;
}

}  // namespace host
