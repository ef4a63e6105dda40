// Keeps standard error closed for a while. The libraries under SDL (sound
// servers, display protocols) write their own complaints there while SDL
// looks for a device; torma sums up in one line of its own instead.
#pragma once

namespace host::window {

class quiet_standard_error {
 public:
  quiet_standard_error();
  ~quiet_standard_error();
  quiet_standard_error(const quiet_standard_error&) = delete;
  quiet_standard_error& operator=(const quiet_standard_error&) = delete;

 private:
  int saved_;
};

}  // namespace host::window
