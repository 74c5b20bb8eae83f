/*
 * Moves frames from the drawing thread to the encoder's pipe through a ring of reused buffers.
 * acquire() lends the slot after the queued ones, submit() queues it, and run(), on its own
 * thread, writes from head_ on. One mutex guards the indices and flags; changed_ wakes both sides.
 */
#include "app/capture_writer.h"

#include "platform/process.h"

CaptureWriter::CaptureWriter(platform::PipedProcess& encoder, std::size_t frameBytes, int slots)
    : encoder_(encoder),
      frameBytes_(frameBytes),
      buffers_(static_cast<std::size_t>(slots > 0 ? slots : 1), std::vector<std::uint8_t>(frameBytes)),
      thread_([this] { run(); }) {}

CaptureWriter::~CaptureWriter() { finish(); }

std::uint8_t* CaptureWriter::acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return failed_ || closing_ || queued_ < buffers_.size(); });
  if (failed_ || closing_) return nullptr;
  // With 3 buffers, head_ 2 and queued_ 2, slots 2 and 0 are taken and (2 + 2) % 3 = 1 is lent.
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

void CaptureWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return queued_ > 0 || closing_; });
    if (queued_ == 0) return;  // closing, and everything submitted is written
    const std::uint8_t* frame = buffers_[head_].data();
    // The write may block, so the lock is dropped; the frame stays counted in queued_, so its
    // buffer is not lent meanwhile.
    lock.unlock();
    const bool ok = encoder_.write(frame, frameBytes_);
    lock.lock();
    if (!ok) {
      failed_ = true;
      queued_ = 0;
      changed_.notify_all();
      return;
    }
    head_ = (head_ + 1) % buffers_.size();
    --queued_;
    ++written_;
    changed_.notify_all();
  }
}
