#include "host/keys/typematic.h"

namespace host::input {

void typematic::press(const pc_key& key, uint64_t now) {
  repeating_ = key;
  next_ = now + settings_.delay;
}

void typematic::release(const pc_key& key) {
  if (repeating_ == key) {
    repeating_.reset();
  }
}

std::optional<pc_key> typematic::repeat_due(uint64_t now) {
  if (!repeating_ || now < next_) {
    return std::nullopt;
  }
  next_ += settings_.period;
  if (next_ <= now) {
    next_ = now + settings_.period;
  }
  return repeating_;
}

}  // namespace host::input
