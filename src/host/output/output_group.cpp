#include "host/output/output_group.h"

#include <pthread.h>

#include <csignal>
#include <set>

namespace host {

namespace {

// Holds back the signals that ask a program to stop, while it lives: the
// group's renames are not cut between two of them.
class stop_signals_held {
 public:
  stop_signals_held() {
    sigset_t stopping;
    sigemptyset(&stopping);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) {
      sigaddset(&stopping, signal);
    }
    pthread_sigmask(SIG_BLOCK, &stopping, &before_);
  }
  ~stop_signals_held() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  stop_signals_held(const stop_signals_held&) = delete;
  stop_signals_held& operator=(const stop_signals_held&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

void commit_together(const std::vector<output_file*>& outputs) {
  // All the slow work, and every check, before the first name changes.
  for (output_file* output : outputs) {
    if (output) output->finish();
  }
  for (output_file* output : outputs) {
    if (output) output->check_name();
  }
  std::set<std::filesystem::path> folders;
  {
    const stop_signals_held held;
    for (output_file* output : outputs) {
      if (output && output->replaces()) {
        folders.insert(output->folder());
        output->take_name();
      }
    }
  }
  // The new names on the disk too, each folder once.
  for (const std::filesystem::path& folder : folders) sync_folder(folder);
}

}  // namespace host
