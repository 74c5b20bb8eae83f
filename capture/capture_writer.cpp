/*
 * Writes frames to a sink in order on its own thread, while the drawing thread fills a ring of
 * buffers. The caller fills the buffer from acquire() and then calls submit(); run() takes these
 * in turn with the frames read from the other renderers. One mutex guards the shared state, and
 * one condition variable signals each change. finish() lets submitted frames drain before it joins
 * the thread.
 */
#include "capture/capture_writer.h"

#include <utility>

// The thread starts inside the initializer list, so every member run() uses has to be declared
// before thread_.
CaptureWriter::CaptureWriter(Sink sink, std::size_t frameBytes, int slots, std::vector<Source> others,
                             std::int64_t total)
    : sink_(std::move(sink)),
      frameBytes_(frameBytes),
      buffers_(static_cast<std::size_t>(slots > 0 ? slots : 1), std::vector<std::uint8_t>(frameBytes)),
      others_(std::move(others)),
      otherFrame_(others_.empty() ? 0 : frameBytes),
      total_(total),
      thread_([this] { run(); }) {}

CaptureWriter::~CaptureWriter() { finish(); }

std::uint8_t* CaptureWriter::acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return failed_ || closing_ || queued_ < buffers_.size(); });
  if (failed_ || closing_) return nullptr;
  // The first free slot follows the queued ones: head 2 with 2 queued of 3 slots gives slot 1. It
  // stays the same until submit().
  return buffers_[(head_ + queued_) % buffers_.size()].data();
}

void CaptureWriter::submit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_ || closing_) return;
    ++queued_;
  }
  changed_.notify_all();
}

bool CaptureWriter::failed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

int CaptureWriter::failedRenderer() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failedRenderer_;
}

std::int64_t CaptureWriter::written() {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

bool CaptureWriter::finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  return !failed_;
}

// The caller must hold the mutex. Frames still queued are dropped, and a waiting acquire() wakes
// to return null.
void CaptureWriter::fail(int renderer) {
  failed_ = true;
  failedRenderer_ = renderer;
  queued_ = 0;
  changed_.notify_all();
}

void CaptureWriter::run() {
  const std::int64_t renderers = static_cast<std::int64_t>(others_.size()) + 1;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (total_ >= 0 && written_ >= total_) return;
    // With two others, frames 0, 3, 6 are this process's, 1 and 4 come from others_[0], 2 and 5
    // from others_[1].
    const int turn = static_cast<int>(written_ % renderers);
    if (turn == 0) {
      changed_.wait(lock, [&] { return queued_ > 0 || closing_; });
      if (queued_ == 0) return;  // closing, and everything submitted is written
      const std::uint8_t* frame = buffers_[head_].data();
      // The sink may block, so it runs unlocked. The slot still counts in queued_, so acquire()
      // cannot hand it out meanwhile.
      lock.unlock();
      const bool ok = sink_(frame, frameBytes_);
      lock.lock();
      if (!ok) {
        fail(0);
        return;
      }
      head_ = (head_ + 1) % buffers_.size();
      --queued_;
    } else {
      lock.unlock();
      const bool read = others_[static_cast<std::size_t>(turn - 1)](otherFrame_.data(), frameBytes_);
      const bool ok = read && sink_(otherFrame_.data(), frameBytes_);
      lock.lock();
      if (!ok) {
        // Tells a renderer that gave no frame (its number) from a sink that refused one (0).
        fail(read ? 0 : turn);
        return;
      }
    }
    ++written_;
    changed_.notify_all();
  }
}
