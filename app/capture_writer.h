#pragma once
// Feeds frames to the encoder from a thread of its own, through a bounded queue of frame
// buffers allocated once: the drawing thread fills a free buffer and submits it, the writer
// writes the buffers to the pipe in the order submitted and hands them back. Drawing waits only
// when every buffer is queued.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
class PipedProcess;
}

class CaptureWriter {
 public:
  // `slots` buffers of `frameBytes` each; the thread starts at once.
  CaptureWriter(platform::PipedProcess& encoder, std::size_t frameBytes, int slots);
  ~CaptureWriter();  // finish()
  CaptureWriter(const CaptureWriter&) = delete;
  CaptureWriter& operator=(const CaptureWriter&) = delete;

  // A free buffer of frameBytes to fill (the one after the last queued), waiting while every
  // buffer is queued; null once a write has failed (the encoder no longer reads) or after
  // finish(). Only the drawing thread calls acquire() and submit().
  std::uint8_t* acquire();
  // Queues the buffer returned by the last acquire() for writing.
  void submit();
  // True once a write has failed; no frame is written after it.
  bool failed();
  // Waits until every submitted frame is written or a write has failed, then joins the thread.
  // True when every submitted frame was written. Later calls return the same.
  bool finish();
  // Frames written whole to the encoder.
  std::int64_t written();

 private:
  void run();

  platform::PipedProcess& encoder_;
  std::size_t frameBytes_;
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t head_ = 0;       // next buffer to write
  std::size_t queued_ = 0;     // submitted, not yet written
  bool closing_ = false;
  bool failed_ = false;
  std::int64_t written_ = 0;
  std::thread thread_;
};
