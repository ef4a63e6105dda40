#include "host/cli/share_link.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace host {

namespace {

std::vector<unsigned char> raw_deflate(std::string_view bytes) {
  z_stream stream{};
  // Window bits -15: raw deflate, with neither zlib's header nor its check.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflate");
  }
  std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::string base64url(const std::vector<unsigned char>& bytes) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned value = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text += digits[value >> shift & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    const unsigned value = bytes[i] << 16 | (left == 2 ? bytes[i + 1] << 8 : 0);
    text += digits[value >> 18 & 63];
    text += digits[value >> 12 & 63];
    if (left == 2) text += digits[value >> 6 & 63];
  }
  return text;
}

}  // namespace

std::string packed_script(std::string_view script) {
  return base64url(raw_deflate(script));
}

std::string share_link(std::string_view page_address, std::string_view script) {
  return std::string(page_address) + "#run=" + std::to_string(share_link_version) + "." +
         packed_script(script);
}

}  // namespace host
