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
constexpr uint64_t longest_delay = 0xFFFF;  // what a frame's 16-bit delay holds
// Pictures waiting for the replay's thread, and images being compressed at
// once: enough to keep it and the compression beside the game, few enough to
// hold little memory.
constexpr std::size_t most_requests = 16;
constexpr std::size_t most_compressing = 8;
constexpr int compressing_threads = 4;

uint32_t colour_of(const pc::model::rgb& c) {
  return uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
}

std::array<uint32_t, 256> colours_of(const std::array<pc::model::rgb, 256>& palette) {
  std::array<uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = colour_of(palette[i]);
  return colours;
}

}  // namespace

gif_replay::gif_replay(std::filesystem::path file) : out_(std::move(file), "GIF") {
  int error = 0;
  gif_ = EGifOpen(this, put_bytes, &error);
  if (!gif_) out_.fail(GifErrorString(error));
  EGifSetGifVersion(gif_, true);
  // The signals that stop a run are for the game's thread to hear: the
  // replay's threads (this one and those it starts) block them.
  struct blocked_signals {
    blocked_signals() {
      sigset_t stopping;
      sigemptyset(&stopping);
      for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&stopping, signal);
      pthread_sigmask(SIG_BLOCK, &stopping, &before);
    }
    ~blocked_signals() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
    sigset_t before;
  } blocked;
  for (int i = 0; i < compressing_threads; ++i) compressors_.emplace_back([this] { compress(); });
  thread_ = std::thread([this] { work(); });
}

gif_replay::~gif_replay() {
  {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  request_changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  {
    const std::lock_guard lock(job_mutex_);
    jobs_closed_ = true;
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
    request_changed_.wait(lock,
                          [this] { return requests_.size() <= most_requests / 2 || failure_; });
  }
  if (!failure_) requests_.push_back(std::move(r));
  lock.unlock();
  request_changed_.notify_all();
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
  for (;;) {
    request r;
    bool caught_up = false;
    {
      std::unique_lock lock(mutex_);
      request_changed_.wait(lock, [this] { return !requests_.empty() || abandoned_; });
      if (abandoned_) return;
      r = std::move(requests_.front());
      requests_.pop_front();
      caught_up = requests_.size() == most_requests / 2;
    }
    if (caught_up) request_changed_.notify_all();  // the game may be waiting for it
    try {
      if (r.finish) {
        finish_now(r.time);
        return;
      }
      show_now(r.time, r.picture);
    } catch (...) {
      {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
        requests_.clear();
      }
      request_changed_.notify_all();
      return;
    }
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
  close_file();
  closed_ = true;
  if (write_error_ != 0) out_.fail(write_error_);
  out_.fail(GifErrorString(error));
}

gif_replay::canvas gif_replay::place(const pc::model::indexed_picture& picture) {
  canvas placed;
  placed.indices.assign(static_cast<std::size_t>(width) * height, 0);
  placed.palette = picture.palette;
  const int rows = std::min(picture.height, height);
  const int columns = std::min(picture.width, width);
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
  return (time - origin_ + nanoseconds_per_hundredth / 2) / nanoseconds_per_hundredth;
}

void gif_replay::show_now(uint64_t time, const pc::model::indexed_picture& picture) {
  if (closed_) return;
  canvas placed = place(picture);
  if (!pending_) {
    origin_ = time;
    pending_ = pending_frame{std::move(placed), 0};
    return;
  }
  const canvas& before = pending_->picture;
  const auto now = colours_of(placed.palette);
  const auto then = colours_of(before.palette);
  bool same = true;
  for (std::size_t i = 0; i < placed.indices.size() && same; ++i) {
    same = now[placed.indices[i]] == then[before.indices[i]];
  }
  if (same) return;
  const uint64_t start = hundredths_at(time);
  if (start - pending_->start < shortest_delay) {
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
  gif_ = nullptr;
  if (closed != GIF_OK) fail(error);
  closed_ = true;
  out_.finish();
}

void gif_replay::commit() {
  if (pending_) out_.commit();
}

void gif_replay::start_file(const canvas& first) {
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
  shown_.assign(first.indices.size(), 0);
  screen_written_ = true;
}

void gif_replay::write_frame(const canvas& picture, uint64_t delay) {
  const bool first = !screen_written_;
  if (first) start_file(picture);
  // The rectangle whose colours differ from what is shown; all of the first.
  int left = width, top = height, right = -1, bottom = -1;
  const auto colours = colours_of(picture.palette);
  std::array<bool, 256> used{};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const uint8_t index = picture.indices[i];
      if (first || colours[index] != shown_[i]) {
        used[index] = true;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) {
    left = right = top = bottom = 0;  // nothing changed: one pixel carries the delay
  }
  // Within the rectangle, pixels that keep their colour are left transparent
  // where a colour index is free for it, which compresses much better.
  const auto free_index = std::find(used.begin(), used.end(), false);
  const int transparent = first || free_index == used.end()
                              ? NO_TRANSPARENT_COLOR
                              : static_cast<int>(free_index - used.begin());
  uint64_t left_over = delay;
  const auto first_delay = static_cast<uint16_t>(std::min(left_over, longest_delay));
  write_image(picture, left, top, right, bottom, first_delay, transparent);
  left_over -= first_delay;
  // A delay too long for one frame goes on in frames of one unchanged pixel.
  while (left_over > 0) {
    const auto part = static_cast<uint16_t>(std::min(left_over, longest_delay));
    write_image(picture, 0, 0, 0, 0, part, NO_TRANSPARENT_COLOR);
    left_over -= part;
  }
}

void gif_replay::write_image(const canvas& picture, int left, int top, int right, int bottom,
                             uint16_t delay, int transparent) {
  gif_image image;
  image.left = left;
  image.top = top;
  image.columns = right - left + 1;
  image.rows = bottom - top + 1;
  image.delay = delay;
  image.transparent = transparent;
  if (picture.palette != global_palette_) image.local_palette = picture.palette;
  image.pixels.resize(static_cast<std::size_t>(image.columns) *
                      static_cast<std::size_t>(image.rows));
  const auto colours = colours_of(picture.palette);
  GifPixelType* out = image.pixels.data();
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const uint8_t index = picture.indices[i];
      const uint32_t colour = colours[index];
      const bool keep = transparent != NO_TRANSPARENT_COLOR && colour == shown_[i];
      *out++ = keep ? static_cast<GifPixelType>(transparent) : index;
      shown_[i] = colour;
    }
  }
  if (compressing_.size() >= most_compressing) write_compressed();
  std::packaged_task<std::vector<uint8_t>()> job(
      [image = std::move(image), palette = global_palette_] {
        return encode_gif_image(image, width, height, palette);
      });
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
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

void gif_replay::write_compressed() {
  const std::vector<uint8_t> bytes = compressing_.front().get();
  compressing_.pop_front();
  if (put_bytes(gif_, bytes.data(), static_cast<int>(bytes.size())) !=
      static_cast<int>(bytes.size())) {
    fail(E_GIF_ERR_WRITE_FAILED);
  }
}

}  // namespace host
