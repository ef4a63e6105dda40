// The web build makes no GIF replays (it has no giflib, and the page offers
// recordings and screenshots instead); the session never asks it for one.
#include <stdexcept>

#include "host/output/gif_replay.h"

namespace host {

gif_replay::gif_replay(std::filesystem::path file) : out_(file, "GIF") {
  throw std::runtime_error("GIF replays are not made in the web build: " + file.string());
}

gif_replay::~gif_replay() = default;

void gif_replay::show(uint64_t /*time*/, pc::model::indexed_picture /*picture*/) {}

void gif_replay::finish(uint64_t /*time*/) {}

void gif_replay::commit() {}

output_file* gif_replay::output() {
  return nullptr;
}

}  // namespace host
