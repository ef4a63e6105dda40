// A run as an animated GIF: the pictures the monitor showed, each for as long
// as it was shown in the machine's virtual time. Frames are written as they
// become complete through an output_file, which takes the wanted name at
// `commit`, once the run is over and went well.
//
// The work is done beside the game: a thread of the replay's own compares
// the pictures and chooses which become frames, for how long; each frame is
// then made and compressed (gif_frame) on one of a few threads, several at
// once, from the picture written before it and its own, both kept unchanged
// while they are needed, and written in their order. The file's bytes are
// those of doing it all in turn.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/output/gif_frame.h"
#include "host/output/output_file.h"
#include "pc/model/vga.h"

struct GifFileType;

namespace host {

class gif_replay {
 public:
  // Every picture is placed on a canvas of the 240-row mode's size; a shorter
  // one (the 200-row title) is centred with borders in its colour 0, as the
  // monitor's overscan shows it.
  static constexpr int width = 320;
  static constexpr int height = 240;
  // Browsers show frames of a shorter delay for a tenth of a second, so a
  // picture replaced within this many hundredths gives way to its successor.
  static constexpr uint32_t shortest_delay = 2;

  // Opens the file (see output_file); throws std::runtime_error if it cannot.
  explicit gif_replay(std::filesystem::path file);
  // A replay that was never committed leaves the name as it was.
  ~gif_replay();
  gif_replay(const gif_replay&) = delete;
  gif_replay& operator=(const gif_replay&) = delete;

  // From `time` (virtual nanoseconds, never going back) the monitor shows
  // `picture`. The first call starts the replay. Throws std::runtime_error
  // if the file cannot be written (found by then: a failure is thrown by a
  // later call).
  void show(uint64_t time, pc::model::indexed_picture picture);
  // The replay ended at `time`: writes the last picture and closes the file,
  // once all before it is written. Throws as `show` does.
  void finish(uint64_t time);
  // The run went well: the finished file takes its name. Without any picture
  // shown there is no file. Throws as `show` does.
  void commit();
  // The finished file, for a run that commits its outputs together; null
  // without any picture shown.
  output_file* output();

  bool started() const { return started_; }
  bool finished() const { return finished_; }

 private:
  // What the caller asks of the replay's thread.
  struct request {
    bool finish = false;
    uint64_t time = 0;
    pc::model::indexed_picture picture;
  };
  using shared_picture = std::shared_ptr<const gif_picture>;
  struct pending_frame {
    shared_picture picture;
    uint64_t start;  // hundredths of a second since the first picture
  };

  // The caller's side.
  void send(request r);
  void wait_for_thread();
  void throw_failure();
  // The replay's thread: the requests in order, until a finish.
  void work();
  void show_now(uint64_t time, pc::model::indexed_picture picture);
  void finish_now(uint64_t time);

  static gif_picture place(pc::model::indexed_picture picture);
  uint64_t hundredths_at(uint64_t time) const;
  // Hands the frame showing `picture` for `delay` to the compressing threads.
  void write_frame(const shared_picture& picture, uint64_t delay);
  // The oldest frame being made, written once it is done.
  void write_compressed();
  // A compressing thread: the frames waiting, until there are no more.
  void compress();
  void start_file(const gif_picture& first);
  void close_file();
  [[noreturn]] void fail(int error);
  // giflib's output: the bytes go to the file.
  static int put_bytes(GifFileType* gif, const unsigned char* bytes, int count);

  output_file out_;
  int write_error_ = 0;  // errno of the write that failed
  GifFileType* gif_ = nullptr;
  bool closed_ = false;  // on the replay's thread: no more frames
  uint64_t origin_ = 0;
  std::optional<pending_frame> pending_;
  bool screen_written_ = false;
  std::array<pc::model::rgb, 256> global_palette_{};
  // The picture of the last frame handed on: what a decoder shows after it.
  shared_picture written_;
  // The frames being made, oldest first.
  std::deque<std::future<std::vector<uint8_t>>> compressing_;
  std::size_t most_compressing_ = 0;
  // The threads that make them, and the frames waiting for one.
  std::mutex job_mutex_;
  std::condition_variable job_ready_;
  std::deque<std::packaged_task<std::vector<uint8_t>()>> jobs_;
  bool jobs_closed_ = false;
  std::vector<std::thread> compressors_;

  // Between the caller and the replay's thread.
  std::mutex mutex_;
  std::condition_variable request_changed_;
  std::deque<request> requests_;
  // The replay is dropped: the rest is not done. Written under the mutex, read
  // between the pictures of a batch without it.
  std::atomic<bool> abandoned_ = false;
  bool game_waiting_ = false;  // for room among the requests
  std::exception_ptr failure_;
  // The caller's own.
  bool started_ = false;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace host
