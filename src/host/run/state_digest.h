// The digest of a checkpoint: 32-bit FNV-1a over the play state that the
// trace shows at the end of a pass, in the trace's field order, each value
// as its little-endian bytes at its own width (the heading as the eight
// bytes of its IEEE double), the pass's beeps as their count and values.
#pragma once

#include <cstdint>

#include "game/program_image.h"
#include "host/output/trace_writer.h"

namespace host {

uint32_t state_digest(const pass_record& record, const game::play_state& state);

}  // namespace host
