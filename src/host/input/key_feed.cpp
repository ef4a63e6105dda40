/*
 * Holds key events until a title poll or the start of a pass takes the whole queue, stamped with
 * its pass.
 */
#include "host/input/key_feed.h"

#include "host/script/title_wait.h"

namespace host::input {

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
  // The wait is fixed at the first poll that finds a key queued; later polls compare the time with
  // its end, so it does not grow while the keys are held.
  if (!wait_) {
    wait_ =
        script_event{0, script_event::kind::title_wait, 0, title_wait_seconds(now - *wait_from_)};
    // The end of the wait as the session computes it from the wait line.
    wait_until_ = *wait_from_ + title_wait_nanoseconds(wait_->seconds);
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
  // The next wait counts from this delivery.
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
