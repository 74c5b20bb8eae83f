// The audio layer on small MP3s encoded in the test: decoding (length, gapless start, rate
// and channel conversion, errors), seeking, the position on SDL's dummy driver, mixing and
// the silent-clock fallback.
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_output.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

constexpr double fixtureSeconds = 2.0;
constexpr double clickSeconds = 0.75;  // the click's first sample is at 0.75 s
constexpr std::int16_t clickLevel = 20000;

// A temporary directory removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "audio_test_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Encodes 2 s of silence at `rate` Hz with `channels` channels, with a click of four loud
// samples at 0.75 s, to a 128 kbit/s MP3 with a LAME tag (encoder delay and padding).
bool writeClickMp3(const std::string& path, int rate, int channels) {
  const int frames = static_cast<int>(fixtureSeconds * rate);
  const int click = static_cast<int>(clickSeconds * rate);
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames * channels), 0);
  for (int i = click; i < click + 4; ++i) {
    for (int c = 0; c < channels; ++c) pcm[static_cast<std::size_t>(i * channels + c)] = clickLevel;
  }

  lame_global_flags* lame = lame_init();
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_num_channels(lame, channels);
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame, 128);
  lame_set_bWriteVbrTag(lame, 1);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return false;
  }
  std::vector<unsigned char> mp3(pcm.size() * 2 + 16384);
  const int size = static_cast<int>(mp3.size());
  int used = channels == 2
                 ? lame_encode_buffer_interleaved(lame, pcm.data(), frames, mp3.data(), size)
                 : lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, mp3.data(), size);
  if (used >= 0) {
    const int flushed = lame_encode_flush(lame, mp3.data() + used, size - used);
    used = flushed < 0 ? flushed : used + flushed;
  }
  // The tag frame holds the delay and padding; it replaces the placeholder first frame.
  unsigned char tag[2880];
  const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
  lame_close(lame);
  if (used < 0 || tagSize == 0 || tagSize > static_cast<std::size_t>(used)) return false;
  std::copy(tag, tag + tagSize, mp3.begin());
  mp3.resize(static_cast<std::size_t>(used));
  writeBytes(path, mp3);
  return true;
}

// Index of the first sample frame whose left sample reaches half the click's level.
std::int64_t clickFrame(const std::vector<std::int16_t>& pcm) {
  for (std::size_t i = 0; i < pcm.size(); i += 2) {
    if (pcm[i] > clickLevel / 2) return static_cast<std::int64_t>(i / 2);
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Decoding

TEST(DecodeMp3, GaplessLengthAndClickAtTheSourceSampleWhateverTheRateAndChannels) {
  struct Case {
    int rate;
    int channels;
    std::int64_t lengthTolerance;  // sample frames; the rate conversion rounds
  };
  const Case cases[] = {{44100, 2, 0}, {48000, 1, 4}, {22050, 2, 4}};
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channel(s)");
    const std::string path = dir.file("click.mp3");
    ASSERT_TRUE(writeClickMp3(path, c.rate, c.channels));
    std::vector<std::int16_t> pcm;
    std::string error;
    ASSERT_TRUE(decodeMp3(path.c_str(), &pcm, &error)) << error;
    const auto frames = static_cast<std::int64_t>(pcm.size() / 2);
    EXPECT_NEAR(frames, fixtureSeconds * audioRate, c.lengthTolerance);
    // Within 1 ms of where it was in the source.
    EXPECT_NEAR(clickFrame(pcm) * audioBytesPerFrame,
                clickSeconds * audioBytesPerSecond, audioBytesPerSecond / 1000);
    if (c.channels == 1) {
      for (std::size_t i = 0; i < pcm.size(); i += 2) ASSERT_EQ(pcm[i], pcm[i + 1]) << i;
    }
  }
}

TEST(DecodeMp3, FileCutShortKeepsTheAudioItHas) {
  TempDir dir;
  const std::string whole = dir.file("whole.mp3");
  const std::string half = dir.file("half.mp3");
  ASSERT_TRUE(writeClickMp3(whole, 44100, 2));
  std::vector<unsigned char> bytes = readBytes(whole);
  bytes.resize(bytes.size() / 2);
  writeBytes(half, bytes);

  std::vector<std::int16_t> pcm;
  std::string error;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(decodeMp3(half.c_str(), &pcm, &error)) << error;
  const std::string notice = testing::internal::GetCapturedStderr();
  EXPECT_NEAR(static_cast<double>(pcm.size() / 2), fixtureSeconds / 2 * audioRate, 0.1 * audioRate);
  EXPECT_NE(notice.find(half + ": truncated"), std::string::npos) << notice;
}

TEST(DecodeMp3, ErrorsNameTheFileAndTheReason) {
  TempDir dir;
  std::mt19937 random(7);
  std::vector<unsigned char> noise(65536);
  for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
  ASSERT_TRUE(writeClickMp3(dir.file("good.mp3"), 44100, 2));
  std::vector<unsigned char> damaged = readBytes(dir.file("good.mp3"));
  damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(damaged.size() / 2), noise.begin(),
                 noise.end());

  struct Case {
    const char* name;
    std::vector<unsigned char> content;  // not written for "missing.mp3"
    const char* reason;
  };
  const Case cases[] = {
      {"missing.mp3", {}, "No such file or directory"},
      {"empty.mp3", {}, "empty file"},
      {"text.mp3", {'h', 'e', 'l', 'l', 'o', '\n'}, "not an MP3 file"},
      {"noise.mp3", noise, "not an MP3 file"},
      {"damaged.mp3", damaged, "damaged MP3 data after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    if (std::string(c.name) != "missing.mp3") writeBytes(path, c.content);
    std::vector<std::int16_t> pcm{1, 2};
    std::string error;
    EXPECT_FALSE(decodeMp3(path.c_str(), &pcm, &error));
    EXPECT_TRUE(pcm.empty());
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }

  std::vector<std::int16_t> pcm;
  std::string error;
  EXPECT_FALSE(decodeMp3(dir.file("").c_str(), &pcm, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  const std::unique_ptr<AudioStream> stream(openStream(dir.file("missing.mp3").c_str(), &error));
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(error, dir.file("missing.mp3") + ": No such file or directory");
}

// ---------------------------------------------------------------------------------------------
// Streams on SDL's dummy driver

class StreamTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startAudio(audioRate)) << "SDL_AUDIODRIVER=" << std::getenv("SDL_AUDIODRIVER");
    const std::string path = dir.file("click.mp3");
    ASSERT_TRUE(writeClickMp3(path, 44100, 2));
    std::string error;
    stream.reset(openStream(path.c_str(), &error));
    ASSERT_NE(stream, nullptr) << error;
  }

  TempDir dir;
  std::unique_ptr<AudioStream> stream;
};

TEST_F(StreamTest, SeekRefusesNegativeAndPastTheEndAndRoundsDownToASampleFrame) {
  const std::int64_t length = stream->length();
  EXPECT_EQ(length, static_cast<std::int64_t>(fixtureSeconds * audioBytesPerSecond));
  struct Case {
    std::int64_t to;
    bool accepted;
    std::int64_t position;
  };
  const Case cases[] = {
      {4001, true, 4000},  {-1, false, 4000},         {length + 1, false, 4000},
      {length, true, length}, {INT64_MIN, false, length}, {0, true, 0},
      {INT64_MAX, false, 0},  {length - 1, true, length - 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_EQ(stream->setPosition(c.to), c.accepted);
    EXPECT_EQ(stream->position(), c.position);  // not playing: stays where it was set
  }
}

TEST_F(StreamTest, PositionAdvancesSmoothlyAndNeverBackwardsAtTheByteRate) {
  constexpr std::int64_t maxStep = audioBytesPerSecond * 5 / 1000;  // 5 ms
  stream->play(true);
  const SteadyClock::time_point start = SteadyClock::now();
  std::int64_t previous = stream->position();
  SteadyClock::time_point previousTime = SteadyClock::now();
  std::int64_t positionAtMark = -1;
  SteadyClock::time_point mark;
  while (previousTime - start < milliseconds(1200)) {
    std::this_thread::sleep_for(milliseconds(1));
    const SteadyClock::time_point before = SteadyClock::now();
    const std::int64_t position = stream->position();
    const SteadyClock::time_point after = SteadyClock::now();
    ASSERT_GE(position, previous);
    // A step may only be as large as the time since the last reading (the test thread can be
    // held up), plus a few ms.
    const std::int64_t step = position - previous;
    const double seconds = std::chrono::duration<double>(after - previousTime).count();
    EXPECT_LE(step, maxStep + static_cast<std::int64_t>(seconds * audioBytesPerSecond));
    previous = position;
    previousTime = after;
    if (positionAtMark < 0 && before - start >= milliseconds(200)) {
      positionAtMark = position;
      mark = before;
    }
  }
  const double seconds = std::chrono::duration<double>(SteadyClock::now() - mark).count();
  const double rate = static_cast<double>(stream->position() - positionAtMark) / seconds;
  EXPECT_NEAR(rate, audioBytesPerSecond, 0.05 * audioBytesPerSecond);
}

TEST_F(StreamTest, ResumesFromASeekStopsAtTheEndAndRestartsFromZero) {
  const std::int64_t nearEnd = stream->length() - audioBytesPerSecond / 10;
  ASSERT_TRUE(stream->setPosition(nearEnd));
  stream->play(false);
  EXPECT_GE(stream->position(), nearEnd);
  std::this_thread::sleep_for(milliseconds(400));
  EXPECT_EQ(stream->position(), stream->length());
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(stream->position(), stream->length());

  stream->play(true);
  EXPECT_LT(stream->position(), audioBytesPerSecond / 10);
  std::this_thread::sleep_for(milliseconds(300));
  const std::int64_t position = stream->position();
  EXPECT_GT(position, audioBytesPerSecond / 10);
  EXPECT_LT(position, audioBytesPerSecond);
}

TEST(MixStreams, CopiesEachPlayingStreamFromItsPositionSumsThemAndPadsWithSilence) {
  const std::vector<std::int16_t> a = {100, -100, 30000, -30000, 1, 2, 3, 4};
  const std::vector<std::int16_t> b = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  OutputStream first{a.data(), 16, true, {}};
  OutputStream second{b.data(), 20, true, {}};
  OutputStream stopped{b.data(), 20, false, {}};
  first.clock.moveTo(8, AudioTime{});  // from the third sample frame
  second.clock.moveTo(0, AudioTime{});
  const std::vector<OutputStream*> streams = {&first, &second, &stopped};

  std::vector<std::int16_t> out(6, -1);
  const AudioTime now = AudioTime{} + milliseconds(5);
  mixStreams(streams, reinterpret_cast<std::uint8_t*>(out.data()), 12, now);
  // first: {1, 2, 3, 4} then its end; second: {5, 6, 7, 8, 9, 10}.
  EXPECT_EQ(out, (std::vector<std::int16_t>{6, 8, 10, 12, 9, 10}));
  EXPECT_EQ(first.clock.handed, 20);
  EXPECT_EQ(second.clock.handed, 12);
  EXPECT_EQ(stopped.clock.handed, 0);
  EXPECT_EQ(first.clock.handedAt, now);

  // Two loud streams saturate: {30000, -30000} twice.
  first.clock.moveTo(4, now);
  OutputStream same{a.data(), 16, true, {}};
  same.clock.moveTo(4, now);
  mixStreams({&first, &same}, reinterpret_cast<std::uint8_t*>(out.data()), 4, now);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
}

// ---------------------------------------------------------------------------------------------
// Without an output device. Each case runs in a fresh process: SDL's audio state is global.

class SilentClockTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Exit codes of the child: 0 all as expected, otherwise the number of the failed check.
[[noreturn]] void playOnSilentClock(const char* driver, int frequency) {
  setenv("SDL_AUDIODRIVER", driver, 1);
  if (startAudio(frequency)) std::_Exit(1);
  TempDir dir;
  const std::string path = dir.file("click.mp3");
  std::string error;
  if (!writeClickMp3(path, 44100, 2)) std::_Exit(2);
  const std::unique_ptr<AudioStream> stream(openStream(path.c_str(), &error));
  if (!stream) std::_Exit(3);

  const SteadyClock::time_point beforePlay = SteadyClock::now();
  stream->play(true);
  std::this_thread::sleep_for(milliseconds(200));
  const std::int64_t position = stream->position();
  const double elapsed = std::chrono::duration<double>(SteadyClock::now() - beforePlay).count();
  if (position < audioBytesPerSecond / 5 - 4) std::_Exit(4);
  if (static_cast<double>(position) > elapsed * audioBytesPerSecond) std::_Exit(5);

  if (!stream->setPosition(stream->length() - audioBytesPerSecond / 10)) std::_Exit(6);
  std::this_thread::sleep_for(milliseconds(150));
  if (stream->position() != stream->length()) std::_Exit(7);
  if (stream->setPosition(-1) || stream->position() != stream->length()) std::_Exit(8);
  std::_Exit(0);
}

TEST_F(SilentClockTest, NoDeviceFallsBackToAWallClockWithANotice) {
  EXPECT_EXIT(playOnSilentClock("no-such-driver", audioRate), testing::ExitedWithCode(0),
              "^audio: no output device \\([^\n]*no-such-driver[^\n]*\\); playing on a silent "
              "clock\n$");
}

TEST_F(SilentClockTest, AnotherOutputRateIsRefusedTheSameWay) {
  EXPECT_EXIT(playOnSilentClock("dummy", 48000), testing::ExitedWithCode(0),
              "^audio: no output device \\([^\n]*48000 Hz[^\n]*\\); playing on a silent clock\n$");
}

}  // namespace
}  // namespace platform
