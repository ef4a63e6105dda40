#include "host/output/gif_replay.h"

#include <gif_lib.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/output/gif_colour_map.h"

namespace host {

namespace {

constexpr uint64_t nanoseconds_per_hundredth = 10'000'000;
// Pictures waiting for the replay's thread, and frames being made at once
// for each thread that makes them: enough to keep it and the compression
// beside the game, few enough to hold little memory.
constexpr std::size_t most_requests = 32;
// The replay's thread takes the pictures in batches, woken for many at once,
// not for each: a wake costs the game far more than handing a picture on.
constexpr std::size_t requests_at_once = most_requests / 2;
constexpr std::size_t compressing_per_thread = 2;

// One thread for each processor, within bounds: the game needs one of them.
int compressing_threads() {
  const unsigned processors = std::thread::hardware_concurrency();
  // The count is 0 where it is unknown, so the lower bound matters: 0 or 1 gives 2 threads, 4
  // gives 4, 16 gives 8.
  return static_cast<int>(std::clamp(processors, 2u, 8u));
}

}  // namespace

gif_replay::gif_replay(std::filesystem::path file) : out_(std::move(file), "GIF") {
  int error = 0;
  gif_ = EGifOpen(this, put_bytes, &error);
  if (!gif_) out_.fail(GifErrorString(error));
  // GIF89a, which the extension blocks of `start_file` need.
  EGifSetGifVersion(gif_, true);
  // The signals that stop a run are for the game's thread to hear: the
  // replay's threads (this one and those it starts) block them.
  struct blocked_signals {
    blocked_signals() {
      sigset_t stopping;
      sigemptyset(&stopping);
      for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&stopping, signal);
      // A new thread inherits its creator's mask, so this must come before the threads start. The
      // destructor puts the caller's mask back when the constructor is left, also by an exception.
      pthread_sigmask(SIG_BLOCK, &stopping, &before);
    }
    ~blocked_signals() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    sigset_t before;
  } blocked;
  const int threads = compressing_threads();
  // With 4 threads, up to 8 frames are in the making.
  most_compressing_ = compressing_per_thread * static_cast<std::size_t>(threads);
  for (int i = 0; i < threads; ++i) compressors_.emplace_back([this] { compress(); });
  thread_ = std::thread([this] { work(); });
}

gif_replay::~gif_replay() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex although it is atomic: otherwise `work` could test its condition, miss
    // the change and then sleep through the notification.
    abandoned_ = true;
  }
  request_changed_.notify_all();
  // This thread goes first, as it is the one that adds jobs: after the join `jobs_` can only
  // shrink. After `finish` it is joined already.
  if (thread_.joinable()) thread_.join();
  {
    const std::lock_guard lock(job_mutex_);
    jobs_closed_ = true;
    // Jobs not yet begun are dropped; one that is running is completed before its thread can be
    // joined.
    jobs_.clear();
  }
  job_ready_.notify_all();
  for (std::thread& compressor : compressors_) compressor.join();
  compressing_.clear();
  close_file();
}

void gif_replay::send(request r) {
  std::unique_lock lock(mutex_);
  // Once the replay's thread is that far behind, the game waits until it has
  // caught up by half, not for every picture: a wait is slow on a busy machine.
  if (requests_.size() >= most_requests) {
    game_waiting_ = true;
    // A failure ends the wait too, since the replay's thread then takes no more requests.
    request_changed_.wait(lock, [this] { return requests_.size() < most_requests || failure_; });
    game_waiting_ = false;
  }
  // Read now, because `r` may be moved from below.
  const bool last = r.finish;
  if (!failure_) requests_.push_back(std::move(r));
  const bool wake = last || requests_.size() >= requests_at_once;
  lock.unlock();
  if (wake) request_changed_.notify_all();
}

void gif_replay::throw_failure() {
  std::exception_ptr failure;
  {
    const std::lock_guard lock(mutex_);
    failure = failure_;
  }
  if (failure) {
    finished_ = true;
    std::rethrow_exception(failure);
  }
}

void gif_replay::work() {
  std::deque<request> batch;
  for (;;) {
    bool game_waiting = false;
    {
      std::unique_lock lock(mutex_);
      request_changed_.wait(lock, [this] {
        return requests_.size() >= requests_at_once ||
               (!requests_.empty() && requests_.back().finish) || abandoned_;
      });
      if (abandoned_) return;
      // `batch` is empty here, so the swap leaves the queue empty and the lock is held only
      // briefly, not while pictures are handled.
      batch.swap(requests_);
      game_waiting = game_waiting_;
    }
    if (game_waiting) request_changed_.notify_all();
    for (request& r : batch) {
      if (abandoned_) return;
      try {
        if (r.finish) {
          finish_now(r.time);
          return;
        }
        show_now(r.time, std::move(r.picture));
      } catch (...) {
        {
          const std::lock_guard lock(mutex_);
          failure_ = std::current_exception();
          // Nothing will take these any more. `send` adds none once `failure_` is set, so the
          // queue stays empty and the caller cannot block on it again.
          requests_.clear();
        }
        request_changed_.notify_all();
        return;
      }
    }
    batch.clear();
  }
}

void gif_replay::show(uint64_t time, pc::model::indexed_picture picture) {
  if (finished_) return;
  throw_failure();
  started_ = true;
  send({false, time, std::move(picture)});
}

void gif_replay::finish(uint64_t time) {
  if (finished_) return;
  // After a failure the request is dropped, but the thread has ended or is ending by itself, so
  // the join returns and the failure is thrown after it.
  send({true, time, {}});
  thread_.join();
  throw_failure();
  finished_ = true;
}

int gif_replay::put_bytes(GifFileType* gif, const unsigned char* bytes, int count) {
  auto* replay = static_cast<gif_replay*>(gif->UserData);
  errno = 0;
  const std::size_t written =
      std::fwrite(bytes, 1, static_cast<std::size_t>(count), replay->out_.stream());
  // Only the first error is kept: later ones may merely follow from it. `fail` prefers it to
  // giflib's less exact message.
  if (written != static_cast<std::size_t>(count) && replay->write_error_ == 0) {
    replay->write_error_ = errno != 0 ? errno : EIO;
  }
  return static_cast<int>(written);
}

void gif_replay::close_file() {
  if (gif_) {
    int error = 0;
    EGifCloseFile(gif_, &error);
    gif_ = nullptr;
  }
}

void gif_replay::fail(int error) {
  // Closing may still write through `put_bytes`, so it comes before `out_.fail`, which closes the
  // stream and throws.
  close_file();
  closed_ = true;
  if (write_error_ != 0) out_.fail(write_error_);
  out_.fail(GifErrorString(error));
}

gif_picture gif_replay::place(pc::model::indexed_picture picture) {
  gif_picture placed;
  placed.palette = picture.palette;
  const auto size = static_cast<std::size_t>(width) * height;
  if (picture.width == width && picture.height == height && picture.indices.size() == size) {
    placed.indices = std::move(picture.indices);
    return placed;
  }
  placed.indices.assign(size, 0);
  const int rows = std::min(picture.height, height);
  const int columns = std::min(picture.width, width);
  // 200 rows on the canvas of 240 start at row 20. A picture larger than the canvas keeps its
  // upper left part.
  const int top = (height - rows) / 2;
  const int left = (width - columns) / 2;
  for (int y = 0; y < rows; ++y) {
    const auto from = picture.indices.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    std::copy(from, from + columns,
              placed.indices.begin() + static_cast<std::ptrdiff_t>(top + y) * width + left);
  }
  return placed;
}

uint64_t gif_replay::hundredths_at(uint64_t time) const {
  // Rounds the time since the first picture, not each delay, so that errors do not add up:
  // pictures at 14, 28 and 42 ms fall on 1, 3 and 4, where three delays rounded singly would give
  // 3. `time` must not be before `origin_`, as the subtraction is unsigned.
  return (time - origin_ + nanoseconds_per_hundredth / 2) / nanoseconds_per_hundredth;
}

// A picture is held in `pending_` until a different one comes, since only then is its delay known.
void gif_replay::show_now(uint64_t time, pc::model::indexed_picture picture) {
  if (closed_) return;
  auto placed = std::make_shared<const gif_picture>(place(std::move(picture)));
  if (!pending_) {
    origin_ = time;
    pending_ = pending_frame{std::move(placed), 0};
    return;
  }
  if (same_colours(*placed, *pending_->picture)) return;
  const uint64_t start = hundredths_at(time);
  if (start - pending_->start < shortest_delay) {
    // The start stays, so no time is lost: with one pending from 10, a picture at 11 replaces it
    // and counts as shown from 10.
    pending_->picture = std::move(placed);
    return;
  }
  write_frame(pending_->picture, start - pending_->start);
  pending_ = pending_frame{std::move(placed), start};
}

void gif_replay::finish_now(uint64_t time) {
  if (closed_) return;
  if (!pending_) {
    close_file();  // nothing shown: no file
    closed_ = true;
    return;
  }
  write_frame(pending_->picture, hundredths_at(time) - pending_->start);
  while (!compressing_.empty()) write_compressed();
  int error = 0;
  const int closed = EGifCloseFile(gif_, &error);
  // Cleared before the check, so that `fail` does not close it a second time.
  gif_ = nullptr;
  if (closed != GIF_OK) fail(error);
  closed_ = true;
  out_.finish();
}

void gif_replay::commit() {
  // Reads what the replay's thread wrote, so `finish` must have joined it first.
  if (pending_) out_.commit();
}

output_file* gif_replay::output() {
  return pending_ ? &out_ : nullptr;
}

void gif_replay::start_file(const gif_picture& first) {
  global_palette_ = first.palette;
  const gif_colour_map global(global_palette_);
  if (EGifPutScreenDesc(gif_, width, height, 8, 0, global.map) != GIF_OK) fail(gif_->Error);
  // Played in a loop, as shared replays are.
  static const uint8_t application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const uint8_t loop_forever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif_, sizeof application, application) != GIF_OK ||
      EGifPutExtensionBlock(gif_, sizeof loop_forever, loop_forever) != GIF_OK ||
      EGifPutExtensionTrailer(gif_) != GIF_OK) {
    fail(gif_->Error);
  }
  screen_written_ = true;
}

void gif_replay::write_frame(const shared_picture& picture, uint64_t delay) {
  if (!screen_written_) start_file(*picture);
  if (compressing_.size() >= most_compressing_) write_compressed();
  std::packaged_task<std::vector<uint8_t>()> job(
      [before = written_, picture, delay, palette = global_palette_] {
        return encode_gif_frame(before.get(), *picture, delay, width, height, palette);
      });
  written_ = picture;
  compressing_.push_back(job.get_future());
  {
    const std::lock_guard lock(job_mutex_);
    jobs_.push_back(std::move(job));
  }
  job_ready_.notify_one();
}

void gif_replay::compress() {
  for (;;) {
    std::packaged_task<std::vector<uint8_t>()> job;
    {
      std::unique_lock lock(job_mutex_);
      job_ready_.wait(lock, [this] { return !jobs_.empty() || jobs_closed_; });
      // Closing alone does not end the loop: jobs still queued are done first.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run without the lock, so that jobs overlap; an exception is stored in the job's future.
    job();
  }
}

void gif_replay::write_compressed() {
  // Waits for the oldest frame even if later ones are ready, and rethrows what its job threw,
  // which `work` catches.
  const std::vector<uint8_t> bytes = compressing_.front().get();
  compressing_.pop_front();
  if (put_bytes(gif_, bytes.data(), static_cast<int>(bytes.size())) !=
      static_cast<int>(bytes.size())) {
    fail(E_GIF_ERR_WRITE_FAILED);
  }
}

}  // namespace host
