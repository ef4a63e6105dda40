#include "host/input/key_feed.h"

namespace host::input {

namespace {

constexpr uint64_t nanoseconds_per_millisecond = 1'000'000;

// The end of a title wait, computed as the session computes it from a
// script's wait line.
uint64_t wait_end(uint64_t from, const script_event& wait) {
  return from + static_cast<uint64_t>(wait.seconds * 1e9);
}

}  // namespace

void key_feed::queue(const std::vector<script_event>& events) {
  queue_.insert(queue_.end(), events.begin(), events.end());
}

std::vector<script_event> key_feed::take_at_title_poll(uint64_t now) {
  if (!wait_from_) {
    wait_from_ = now;
  }
  if (queue_.empty()) {
    return {};
  }
  if (!wait_) {
    // Whole milliseconds, rounded up, survive the script's three decimals.
    const uint64_t waited = now - *wait_from_;
    const uint64_t milliseconds =
        (waited + nanoseconds_per_millisecond - 1) / nanoseconds_per_millisecond;
    wait_ = script_event{0, script_event::kind::title_wait, 0,
                         static_cast<double>(milliseconds) / 1000.0};
    wait_until_ = wait_end(*wait_from_, *wait_);
  }
  if (now < wait_until_) {
    return {};
  }
  std::vector<script_event> due;
  if (wait_->seconds > 0) {
    due.push_back(*wait_);
  }
  for (script_event& event : queue_) {
    event.pass = 0;
    due.push_back(event);
  }
  queue_.clear();
  wait_.reset();
  wait_from_ = now;
  return due;
}

std::vector<script_event> key_feed::take_before_pass(uint32_t pass) {
  std::vector<script_event> due;
  due.swap(queue_);
  for (script_event& event : due) {
    event.pass = pass;
  }
  return due;
}

}  // namespace host::input
