#include "host/cli/run_commands.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>

#include "host/cli/share_link.h"
#include "host/run/kept_runs.h"
#include "host/run/run_verification.h"
#include "host/script/script_reader.h"
#include "host/settings/exit_status.h"
#include "host/words/quoted_name.h"
#include "host/words/words.h"

namespace host {

namespace fs = std::filesystem;

namespace {

struct file_verdict {
  run_verdict::outcome what = run_verdict::outcome::unreadable;
  std::string line;
};

file_verdict verify_file(const fs::path& file, const fs::path& data_directory) {
  const std::string name = quoted_name(file);
  run_verdict verdict;
  try {
    const std::string text = read_script_text(file);
    verdict = verify_recording(text, escaped_control_bytes(file.string()), data_directory);
  } catch (const script_error& error) {
    verdict.what = run_verdict::outcome::unreadable;
    verdict.why = error.what();
  }
  return {verdict.what, file.string() + ": " + verdict_sentence(verdict)};
}

int status_of(run_verdict::outcome what) {
  switch (what) {
    case run_verdict::outcome::departs:
      return 1;
    case run_verdict::outcome::unreadable:
      return exit_status::error;
    default:
      return exit_status::ok;
  }
}

bool write_all(int descriptor, const void* bytes, std::size_t count) {
  const char* at = static_cast<const char*>(bytes);
  while (count > 0) {
    const ssize_t wrote = ::write(descriptor, at, count);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    at += wrote;
    count -= static_cast<std::size_t>(wrote);
  }
  return true;
}

bool read_all(int descriptor, void* bytes, std::size_t count) {
  char* at = static_cast<char*>(bytes);
  while (count > 0) {
    const ssize_t got = ::read(descriptor, at, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

// A process that verifies the files it is given by index, one at a time:
// the game's state is the process's own, so the cores are used by processes.
struct worker {
  pid_t pid = -1;
  int tasks = -1;    // indices to it
  int results = -1;  // its verdicts back: index, outcome, length, line
  bool busy = false;
};

[[noreturn]] void work(int tasks, int results, const std::vector<fs::path>& files,
                       const fs::path& data_directory) {
  uint32_t index = 0;
  while (read_all(tasks, &index, sizeof index) && index < files.size()) {
    const file_verdict verdict = verify_file(files[index], data_directory);
    const uint32_t head[3] = {index, static_cast<uint32_t>(verdict.what),
                              static_cast<uint32_t>(verdict.line.size())};
    if (!write_all(results, head, sizeof head) ||
        !write_all(results, verdict.line.data(), verdict.line.size())) {
      break;
    }
  }
  ::_exit(0);
}

// Verdicts of all files, from `workers` processes; none if they cannot be
// started (then verified here, one by one).
std::optional<std::vector<file_verdict>> verify_in_workers(
    const std::vector<fs::path>& files, const fs::path& data_directory, unsigned count,
    const std::function<void(std::size_t)>& done) {
  std::vector<worker> workers;
  std::fflush(nullptr);
  for (unsigned i = 0; i < count; ++i) {
    int to_worker[2], from_worker[2];
    if (::pipe(to_worker) != 0) break;
    if (::pipe(from_worker) != 0) {
      ::close(to_worker[0]);
      ::close(to_worker[1]);
      break;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(to_worker[1]);
      ::close(from_worker[0]);
      for (const worker& other : workers) {
        ::close(other.tasks);
        ::close(other.results);
      }
      work(to_worker[0], from_worker[1], files, data_directory);
    }
    ::close(to_worker[0]);
    ::close(from_worker[1]);
    if (pid < 0) {
      ::close(to_worker[1]);
      ::close(from_worker[0]);
      break;
    }
    workers.push_back({pid, to_worker[1], from_worker[0], false});
  }
  std::vector<std::optional<file_verdict>> verdicts(files.size());
  std::size_t next = 0, finished = 0;
  bool failed = workers.empty();
  const auto give = [&](worker& w) {
    if (next >= files.size()) return;
    const uint32_t index = static_cast<uint32_t>(next);
    if (write_all(w.tasks, &index, sizeof index)) {
      w.busy = true;
      ++next;
    }
  };
  for (worker& w : workers) give(w);
  while (!failed && finished < files.size()) {
    std::vector<pollfd> waiting;
    for (const worker& w : workers) {
      if (w.busy) waiting.push_back({w.results, POLLIN, 0});
    }
    if (waiting.empty() || ::poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) continue;
      failed = true;
      break;
    }
    for (const pollfd& ready : waiting) {
      if (ready.revents == 0) continue;
      worker& w = *std::find_if(workers.begin(), workers.end(),
                                [&](const worker& x) { return x.results == ready.fd; });
      uint32_t head[3];
      std::string line;
      if (!read_all(w.results, head, sizeof head) || head[0] >= files.size()) {
        failed = true;
        break;
      }
      line.resize(head[2]);
      if (!read_all(w.results, line.data(), line.size())) {
        failed = true;
        break;
      }
      verdicts[head[0]] = file_verdict{static_cast<run_verdict::outcome>(head[1]), line};
      w.busy = false;
      done(++finished);
      give(w);
    }
  }
  for (worker& w : workers) {
    ::close(w.tasks);  // no more: it ends
    ::close(w.results);
    int status = 0;
    ::waitpid(w.pid, &status, 0);
  }
  if (failed) return std::nullopt;
  std::vector<file_verdict> all;
  for (auto& verdict : verdicts) all.push_back(std::move(*verdict));
  return all;
}

}  // namespace

int verify_command(const std::vector<fs::path>& files, const fs::path& data_directory,
                   std::FILE* out, std::FILE* errors) {
  const bool progress = ::isatty(::fileno(errors)) == 1 && files.size() > 1;
  const auto done = [&](std::size_t count) {
    if (!progress) return;
    std::fprintf(errors, "\r%s\033[K",
                 format(tr("verified %zu of %zu"), count, files.size()).c_str());
    std::fflush(errors);
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned count = static_cast<unsigned>(std::min<std::size_t>(files.size(), cores));
  std::optional<std::vector<file_verdict>> verdicts;
  if (count > 1) verdicts = verify_in_workers(files, data_directory, count, done);
  if (!verdicts) {
    verdicts.emplace();
    for (const fs::path& file : files) {
      verdicts->push_back(verify_file(file, data_directory));
      done(verdicts->size());
    }
  }
  if (progress) std::fputs("\r\033[K", errors);
  int status = exit_status::ok;
  for (const file_verdict& verdict : *verdicts) {
    std::fprintf(out, "%s\n", verdict.line.c_str());
    status = std::max(status, status_of(verdict.what));
  }
  if (std::fflush(out) != 0) {
    std::fprintf(errors, "torma: %s\n",
                 format(tr("cannot write to standard output: %s"), std::strerror(errno)).c_str());
    return exit_status::error;
  }
  return status;
}

int list_runs_command(std::FILE* out, std::FILE* errors) {
  const std::optional<fs::path> folder = this_process_runs_folder();
  if (!folder) {
    std::fprintf(errors, "torma: %s\n",
                 tr("no runs are kept: neither $XDG_STATE_HOME nor $HOME is set"));
    return exit_status::error;
  }
  const std::vector<listed_run> runs = list_kept_runs(*folder);
  if (runs.empty()) {
    std::fprintf(out, "%s\n",
                 format(tr("no kept runs in %s yet: each game played in the window is kept there"),
                        quoted_name(*folder).c_str())
                     .c_str());
  } else {
    std::fputs(runs_table(runs).c_str(), out);
  }
  if (std::fflush(out) != 0) {
    std::fprintf(errors, "torma: %s\n",
                 format(tr("cannot write to standard output: %s"), std::strerror(errno)).c_str());
    return exit_status::error;
  }
  return exit_status::ok;
}

std::optional<fs::path> script_or_kept_run(const fs::path& script, std::FILE* errors) {
  std::error_code error;
  const std::string name = script.string();
  // A path (or a file that is there) is itself; a bare name may be a run's.
  if (fs::exists(script, error) || name.find('/') != std::string::npos) return script;
  const std::optional<fs::path> folder = this_process_runs_folder();
  if (folder) {
    if (const auto kept = find_kept_run(*folder, name)) return kept;
  }
  std::fprintf(errors, "torma: %s\n",
               format(tr("cannot read script %s: no such file, nor a kept run of that name "
                         "(torma --runs lists them)"),
                      quoted_name(script).c_str())
                   .c_str());
  return std::nullopt;
}

int share_command(const std::string& run, const std::string& page_address, std::FILE* out,
                  std::FILE* errors) {
  const std::optional<fs::path> file = script_or_kept_run(run, errors);
  if (!file) return exit_status::error;
  std::string text;
  try {
    text = read_script_text(*file);
    parse_script(text, escaped_control_bytes(file->string()));
  } catch (const script_error& error) {
    std::fprintf(errors, "torma: %s\n", error.what());
    return exit_status::error;
  }
  std::fprintf(out, "%s\n", share_link(page_address, text).c_str());
  if (std::fflush(out) != 0) {
    std::fprintf(errors, "torma: %s\n",
                 format(tr("cannot write to standard output: %s"), std::strerror(errno)).c_str());
    return exit_status::error;
  }
  return exit_status::ok;
}

}  // namespace host
