/*
 * Appends each tone change to the timeline and mirrors the latest in hertz_.
 */
#include "pc/model/speaker.h"

namespace pc::model {

void speaker::start(uint64_t time, uint16_t hertz) {
  hertz_ = hertz;
  timeline_.push_back({time, hertz});
}

void speaker::stop(uint64_t time) {
  hertz_ = 0;
  timeline_.push_back({time, 0});
}

}  // namespace pc::model
