// Whole-file MP3 decoding with libmpg123 into 16-bit interleaved stereo at 44100 Hz.
#include <mpg123.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "sound/decode_mp3.h"
#include "os/files.h"
#include "sound/units.h"

namespace platform {
namespace {

struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) closeDescriptor(fd);
  }
};

struct Decoder {
  mpg123_handle* handle = nullptr;
  ~Decoder() {
    if (handle) {
      mpg123_close(handle);
      mpg123_delete(handle);
    }
  }
};

bool fail(std::string* error, const char* path, const std::string& reason) {
  if (error) *error = std::string(path) + ": " + reason;
  return false;
}

// Sets up a decoder whose every output is 16-bit signed stereo at 44100 Hz (libmpg123
// converts the rate and duplicates mono) with the encoder delay and padding removed.
std::string configure(mpg123_handle* handle) {
  if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
      mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS, 0) != MPG123_OK) {
    return std::string("cannot enable gapless decoding: ") + mpg123_strerror(handle);
  }
  if (mpg123_format_none(handle) != MPG123_OK ||
      mpg123_format(handle, audioRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) {
    return std::string("cannot select 16-bit stereo at 44100 Hz: ") + mpg123_strerror(handle);
  }
  return {};
}

std::string checkFormat(mpg123_handle* handle) {
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK ||
      rate != audioRate || channels != 2 || encoding != MPG123_ENC_SIGNED_16) {
    return "libmpg123 cannot convert this file to 16-bit stereo at 44100 Hz";
  }
  return {};
}

// MPEG frames the file announces (its Info tag's count, else libmpg123's estimate from the size),
// read on a decoder of its own at the file's own rate and without gapless trimming: a count
// enters only multiplications there. A decoder converting the rate works out the gapless length
// by stepping through every announced frame, so the count is checked before that one sees it.
// -1 when the file has no MPEG frame.
std::int64_t framesInHeader(int fd) {
  Decoder probe{mpg123_new(nullptr, nullptr)};
  if (probe.handle == nullptr ||
      mpg123_param(probe.handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
      mpg123_param(probe.handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0) != MPG123_OK ||
      mpg123_open_fd(probe.handle, fd) != MPG123_OK) {
    return -1;
  }
  const off_t frames = mpg123_framelength(probe.handle);
  return frames > 0 ? static_cast<std::int64_t>(frames) : -1;
}

// Output sample frames the file announces in its Info tag, or -1 when it announces none.
std::int64_t announcedFrames(mpg123_handle* handle) {
  long encoderDelay = -1;  // known only from an Info tag, which also gives the exact length
  if (mpg123_getstate(handle, MPG123_ENC_DELAY, &encoderDelay, nullptr) != MPG123_OK ||
      encoderDelay < 0) {
    return -1;
  }
  return mpg123_length(handle);
}

constexpr std::int64_t minimumFrameBytes = 4;  // an MPEG frame header

// The most output sample frames a byte of MP3 can become: 8 kbit/s, the lowest bit rate, is
// 1000 bytes a second, 44.1 frames a byte at 44100 Hz. Above it a length is not reserved.
constexpr std::int64_t maximumFramesPerByte = 64;

double seconds(std::size_t samples) { return static_cast<double>(samples / 2) / audioRate; }

std::string formatSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", seconds);
  return text;
}

}  // namespace

// What a decode holds between its parts.
struct Mp3Decoding::State {
  std::string path;
  FileDescriptor file;
  Decoder decoder;
  std::int64_t fileBytes = 0;
  std::int64_t announced = -1;  // frames announced by the file's Info tag (gapless length), or -1
  std::vector<std::int16_t> chunk = std::vector<std::int16_t>(1 << 15);
};

Mp3Decoding::Mp3Decoding() = default;
Mp3Decoding::~Mp3Decoding() = default;

Mp3Decoding::Status Mp3Decoding::failed(std::string* error, const std::string& reason) {
  pcm.clear();
  pcm.shrink_to_fit();
  fail(error, state_ ? state_->path.c_str() : "\"\"", reason);
  state_.reset();
  return Status::Failed;
}

Mp3Decoding::Status Mp3Decoding::open(const char* path, std::string* error) {
  pcm.clear();
  state_.reset();
  if (path == nullptr || *path == '\0') return failed(error, "no file name");
  state_ = std::make_unique<State>();
  state_->path = path;

  state_->file.fd = openForReading(path);
  if (state_->file.fd < 0) return failed(error, std::strerror(errno));
  state_->fileBytes = regularFileSize(state_->file.fd);
  if (state_->fileBytes == -1) return failed(error, std::strerror(errno));
  if (state_->fileBytes == -2) return failed(error, "not a regular file");
  if (state_->fileBytes == 0) return failed(error, "empty file");

  static const int libraryReady = mpg123_init();
  if (libraryReady != MPG123_OK) {
    return failed(error, std::string("cannot start libmpg123: ") + mpg123_plain_strerror(libraryReady));
  }
  int status = MPG123_OK;
  state_->decoder.handle = mpg123_new(nullptr, &status);
  mpg123_handle* handle = state_->decoder.handle;
  if (handle == nullptr) {
    return failed(error, std::string("cannot start libmpg123: ") + mpg123_plain_strerror(status));
  }
  if (std::string reason = configure(handle); !reason.empty()) return failed(error, reason);
  // Every MPEG frame starts with a 4-byte header: a longer count is false, and its tag is
  // decoded as the audio frame it also is (no gapless trimming, the length is what decodes).
  const std::int64_t headerFrames = framesInHeader(state_->file.fd);
  if (!rewindDescriptor(state_->file.fd)) return failed(error, std::strerror(errno));
  if (headerFrames > state_->fileBytes / minimumFrameBytes) {
    std::fprintf(stderr,
                 "audio: %s: its header announces %lld MPEG frames, more than %lld bytes hold; "
                 "length tag ignored\n",
                 path, static_cast<long long>(headerFrames), static_cast<long long>(state_->fileBytes));
    if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0) != MPG123_OK) {
      return failed(error, std::string("cannot ignore the length tag: ") + mpg123_strerror(handle));
    }
  }
  if (mpg123_open_fd(handle, state_->file.fd) != MPG123_OK) {
    return failed(error, std::string("not an MP3 file (") + mpg123_strerror(handle) + ")");
  }
  return Status::More;
}

Mp3Decoding::Status Mp3Decoding::decodeUntil(std::chrono::steady_clock::time_point until, std::string* error) {
  if (!state_) return failed(error, "not open");
  mpg123_handle* handle = state_->decoder.handle;
  std::vector<std::int16_t>& chunk = state_->chunk;
  try {
    do {
      std::size_t done = 0;  // bytes
      const int status = mpg123_read(handle, reinterpret_cast<unsigned char*>(chunk.data()),
                                     chunk.size() * sizeof(std::int16_t), &done);
      pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(done / sizeof(std::int16_t)));
      if (status == MPG123_DONE) return finish(error);
      if (status == MPG123_NEW_FORMAT) {
        if (std::string reason = checkFormat(handle); !reason.empty()) return failed(error, reason);
        state_->announced = announcedFrames(handle);
        const std::int64_t announced = state_->announced;
        if (announced > 0 && announced / maximumFramesPerByte <= state_->fileBytes && pcm.empty()) {
          pcm.reserve(static_cast<std::size_t>(announced) * 2);
        }
        continue;
      }
      if (status == MPG123_OK) continue;
      const std::string reason = mpg123_strerror(handle);
      const double at = seconds(pcm.size());
      if (at == 0) return failed(error, "not an MP3 file (" + reason + ")");
      return failed(error, "damaged MP3 data after " + formatSeconds(at) + " (" + reason + ")");
    } while (std::chrono::steady_clock::now() < until);
  } catch (const std::bad_alloc&) {
    return failed(error, "too long to decode into memory");
  }
  return Status::More;
}

Mp3Decoding::Status Mp3Decoding::finish(std::string* error) {
  // Whole sample frames only.
  pcm.resize(pcm.size() / 2 * 2);
  if (pcm.empty()) return failed(error, "not an MP3 file (no audio frames found)");
  const std::int64_t decoded = static_cast<std::int64_t>(pcm.size() / 2);
  if (state_->announced > decoded) {
    std::fprintf(stderr, "audio: %s: truncated, %s of %s decoded\n", state_->path.c_str(),
                 formatSeconds(seconds(pcm.size())).c_str(),
                 formatSeconds(static_cast<double>(state_->announced) / audioRate).c_str());
  }
  state_.reset();
  return Status::Done;
}

bool decodeMp3(const char* path, std::vector<std::int16_t>* pcm, std::string* error) {
  Mp3Decoding decoding;
  Mp3Decoding::Status status = decoding.open(path, error);
  while (status == Mp3Decoding::Status::More) {
    status = decoding.decodeUntil(std::chrono::steady_clock::time_point::max(), error);
  }
  *pcm = std::move(decoding.pcm);
  return status == Mp3Decoding::Status::Done;
}

}  // namespace platform
