#pragma once
// Feeds frames to the encoder from a thread of its own, through a bounded queue of frame
// buffers allocated once: the drawing thread fills a free buffer and submits it, the writer
// writes the buffers in the order submitted and hands them back. Drawing waits only when every
// buffer is queued.
//
// With other renderers, each drawing every Nth frame in a process of its own, the frames are
// dealt round: of the frames written, number j comes from the queue when j % N == 0, and from
// other renderer j % N (1 to N - 1) otherwise, read from it into a buffer of the writer's own.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CaptureWriter {
 public:
  // Writes a whole frame to the encoder; false once it no longer takes any.
  using Sink = std::function<bool(const void* frame, std::size_t bytes)>;
  // Reads the next whole frame of another renderer; false once it has none.
  using Source = std::function<bool(void* frame, std::size_t bytes)>;

  // `slots` buffers of `frameBytes` each; the thread starts at once. With `others`, at most
  // `total` frames are written in all (-1: no limit); a renderer is read only for frames of
  // its own below that.
  CaptureWriter(Sink sink, std::size_t frameBytes, int slots, std::vector<Source> others = {},
                std::int64_t total = -1);
  ~CaptureWriter();  // finish()
  CaptureWriter(const CaptureWriter&) = delete;
  CaptureWriter& operator=(const CaptureWriter&) = delete;

  // A free buffer of frameBytes to fill (the one after the last queued), waiting while every
  // buffer is queued; null once a write or a read has failed or after finish(). Only the
  // drawing thread calls acquire() and submit().
  std::uint8_t* acquire();
  // Queues the buffer returned by the last acquire() for writing.
  void submit();
  // True once a write or a read has failed; no frame is written after it.
  bool failed();
  // After a failure: 0 when the encoder failed, else the other renderer (1 to N - 1) whose
  // frame could not be read; -1 before any failure.
  int failedRenderer();
  // Waits until every submitted frame is written, with the other renderers' frames up to the
  // next one of the queue's turn, or until a failure; then joins the thread. True when that
  // all went without a failure. Later calls return the same.
  bool finish();
  // Frames written whole to the encoder.
  std::int64_t written();

 private:
  void run();
  void fail(int renderer);  // with the lock held

  Sink sink_;
  std::size_t frameBytes_;
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::vector<Source> others_;
  std::vector<std::uint8_t> otherFrame_;  // a frame of another renderer, read whole then written
  std::int64_t total_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t head_ = 0;       // next buffer to write
  std::size_t queued_ = 0;     // submitted, not yet written
  bool closing_ = false;
  bool failed_ = false;
  int failedRenderer_ = -1;
  std::int64_t written_ = 0;
  std::thread thread_;
};
