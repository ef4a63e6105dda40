// Key events from a person on their way to the modelled keyboard. They wait
// in a queue and reach the PC only where a script's events can: at the start
// of a pass, or at a poll of the title's key wait after a whole number of
// milliseconds. So what is delivered, stamped with its pass and with the
// title's waits, is a script that replays the session exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/script/script.h"

namespace host::input {

class key_feed {
 public:
  // Queues events; their pass is stamped when they are delivered.
  void queue(const std::vector<script_event>& events);
  bool empty() const { return queue_.empty(); }

  // The title polls for a key at virtual time `now`: the events to deliver
  // now, each as a script line, a wait first where time has passed since the
  // first poll or the previous delivery. Empty until a queued key is due.
  std::vector<script_event> take_at_title_poll(uint64_t now);
  // Pass `pass` begins: every queued event, stamped with it.
  std::vector<script_event> take_before_pass(uint32_t pass);

 private:
  std::vector<script_event> queue_;
  std::optional<uint64_t> wait_from_;  // where the current title wait began
  std::optional<script_event> wait_;   // the wait that queued keys are held for
  uint64_t wait_until_ = 0;
};

}  // namespace host::input
