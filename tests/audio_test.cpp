// The audio layer: decoding small MP3s encoded in the test (length, gapless start, rate and
// channel conversion, errors); streams on a hand-driven clock and output (seeking, the
// position on a device and on the silent clock, what the device is handed); mixing; opening
// the device on SDL's dummy driver and the silent-clock fallback without one.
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

#include "sound/decode_mp3.h"
#include "sound/device.h"
#include "sound/pcm_stream.h"
#include "sound/sound.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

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

TEST(DecodeMp3, InPartsGivesTheSameSamplesAsInOneGo) {
  TempDir dir;
  const std::string path = dir.file("click.mp3");
  ASSERT_TRUE(writeClickMp3(path, 48000, 1));
  std::vector<std::int16_t> whole;
  std::string error;
  ASSERT_TRUE(decodeMp3(path.c_str(), &whole, &error)) << error;

  Mp3Decoding decoding;
  ASSERT_EQ(decoding.open(path.c_str(), &error), Mp3Decoding::Status::More) << error;
  int parts = 0;
  Mp3Decoding::Status status = Mp3Decoding::Status::More;
  while (status == Mp3Decoding::Status::More) {
    ++parts;
    status = decoding.decodeUntil(std::chrono::steady_clock::time_point::min(), &error);  // one read a part
    ASSERT_LT(parts, 1000);
  }
  ASSERT_EQ(status, Mp3Decoding::Status::Done) << error;
  EXPECT_GT(parts, 1);
  EXPECT_EQ(decoding.pcm, whole);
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

// Beyond a 4-byte header per frame a count is false. Converting 22050 Hz, libmpg123 would step
// through every announced frame to find the gapless length (about 40 s for 4.3e9 frames).
TEST(DecodeMp3, InfoTagCountLongerThanTheFileCanHoldIsIgnored) {
  TempDir dir;
  const std::string path = dir.file("false-count.mp3");
  ASSERT_TRUE(writeClickMp3(path, 22050, 2));
  std::vector<unsigned char> bytes = readBytes(path);
  const std::string head(bytes.begin(), bytes.begin() + 64);
  const std::size_t tag = head.find("Info");
  ASSERT_NE(tag, std::string::npos);
  ASSERT_TRUE(bytes[tag + 7] & 1) << "no frame count in the tag";
  const unsigned char falseCount[] = {0xff, 0x00, 0x00, 0x08};  // 4278190088 frames
  std::copy(std::begin(falseCount), std::end(falseCount), bytes.begin() + tag + 8);
  writeBytes(path, bytes);

  std::vector<std::int16_t> pcm;
  std::string error;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(decodeMp3(path.c_str(), &pcm, &error)) << error;
  const std::string notice = testing::internal::GetCapturedStderr();
  EXPECT_NE(notice.find(path + ": its header announces 4278190088 MPEG frames, more than " +
                        std::to_string(bytes.size()) + " bytes hold; length tag ignored"),
            std::string::npos)
      << notice;
  // Untrimmed: the tag frame's silence, the encoder delay and padding stay, about 0.1 s.
  EXPECT_NEAR(static_cast<double>(pcm.size() / 2), (fixtureSeconds + 0.1) * audioRate,
              0.1 * audioRate);
  EXPECT_NEAR(clickFrame(pcm) * audioBytesPerFrame, clickSeconds * audioBytesPerSecond,
              0.1 * audioBytesPerSecond);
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
// Streams on a hand-driven clock and output: the device's callbacks are fill calls of 10 ms
// (1764 bytes) and it hears each byte two buffers after it was handed out.

constexpr std::int64_t callbackBytes = 1764;
constexpr std::int64_t latency = 2 * callbackBytes;
constexpr auto streamLength = static_cast<std::int64_t>(fixtureSeconds * audioBytesPerSecond);

enum class Op { Play, Resume, Seek, Fill, Position };

struct StreamStep {
  const char* what;
  int ms;              // time of the step, milliseconds after the start
  Op op;
  std::int64_t bytes;  // Seek: the target; Fill: the stream byte the buffer starts from
                       // (silence past the end); Position: the expected position
  bool accepted = true;  // Seek
};

class HandDrivenStreamTest : public testing::Test {
 protected:
  HandDrivenStreamTest() {
    // A ramp: a buffer shows where in the stream it was taken from.
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(i % 32749);
    device.reset(makePcmStream(pcm, &output, clock));
    silent.reset(makePcmStream(pcm, nullptr, clock));
  }

  void replay(AudioStream& stream, const std::vector<StreamStep>& steps) {
    for (const StreamStep& s : steps) {
      SCOPED_TRACE(testing::Message() << s.ms << " ms: " << s.what);
      now = AudioTime{} + milliseconds(s.ms);
      switch (s.op) {
        case Op::Play: stream.play(true); break;
        case Op::Resume: stream.play(false); break;
        case Op::Seek: EXPECT_EQ(stream.setPosition(s.bytes), s.accepted); break;
        case Op::Fill: EXPECT_EQ(fill(), handedFrom(s.bytes)); break;
        case Op::Position: EXPECT_EQ(stream.position(), s.bytes); break;
      }
    }
  }

  // One device callback.
  std::vector<std::int16_t> fill() {
    std::vector<std::int16_t> out(callbackBytes / 2, -1);
    output.fill(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>(callbackBytes));
    return out;
  }

  // What a callback hands out from stream byte `from`.
  std::vector<std::int16_t> handedFrom(std::int64_t from) const {
    std::vector<std::int16_t> out(callbackBytes / 2, 0);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const auto sample = static_cast<std::size_t>(from / 2) + i;
      if (sample < pcm.size()) out[i] = pcm[sample];
    }
    return out;
  }

  AudioTime now{};
  const AudioClock clock = [this] { return now; };
  AudioOutput output{clock, latency};
  std::vector<std::int16_t> pcm = std::vector<std::int16_t>(streamLength / 2);
  std::unique_ptr<AudioStream> device;
  std::unique_ptr<AudioStream> silent;  // on no output: the wall clock
};

TEST_F(HandDrivenStreamTest, SeekRefusesNegativeAndPastTheEndAndRoundsDownToASampleFrame) {
  for (AudioStream* stream : {device.get(), silent.get()}) {
    SCOPED_TRACE(stream == device.get() ? "on a device" : "on the silent clock");
    EXPECT_EQ(stream->length(), streamLength);
    struct Case {
      std::int64_t to;
      bool accepted;
      std::int64_t position;
    };
    const Case cases[] = {
        {4001, true, 4000},  {-1, false, 4000},         {streamLength + 1, false, 4000},
        {streamLength, true, streamLength}, {INT64_MIN, false, streamLength}, {0, true, 0},
        {INT64_MAX, false, 0},  {streamLength - 1, true, streamLength - 4},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.to);
      EXPECT_EQ(stream->setPosition(c.to), c.accepted);
      EXPECT_EQ(stream->position(), c.position);  // not playing: stays where it was set
    }
  }
}

// 1 ms = 176.4 bytes.
TEST_F(HandDrivenStreamTest, OnADeviceThePositionIsWhatIsHeardAndTheDeviceIsHandedTheStream) {
  replay(*device, {
      {"stopped at the start", 0, Op::Position, 0},
      {"play from the start", 0, Op::Play, 0},
      {"nothing handed yet", 0, Op::Position, 0},
      {"the device takes two buffers", 0, Op::Fill, 0},
      {"second buffer", 0, Op::Fill, 1764},
      {"the first byte is being heard", 0, Op::Position, 0},
      {"half a buffer later", 5, Op::Position, 882},
      {"callback on time", 10, Op::Fill, 3528},
      {"one buffer heard", 10, Op::Position, 1764},
      {"between callbacks", 15, Op::Position, 2646},
      {"callback on time", 20, Op::Fill, 5292},
      {"two buffers heard", 20, Op::Position, 3528},
      {"callbacks stall: all that was handed out is heard", 40, Op::Position, 7056},
      {"and no more", 60, Op::Position, 7056},
      {"seek while playing, rounded down to a sample frame", 60, Op::Seek, 100001},
      {"at the seek target at once", 60, Op::Position, 100000},
      {"the device is handed the stream from there", 60, Op::Fill, 100000},
      {"second buffer", 60, Op::Fill, 101764},
      {"5 ms after the seek", 65, Op::Position, 100882},
      {"resuming while playing changes nothing", 65, Op::Resume, 0},
      {"still", 65, Op::Position, 100882},
      {"the next callback goes on where the last one ended", 70, Op::Fill, 103528},
      {"10 ms after the seek", 70, Op::Position, 101764},
      {"seek to 20 ms before the end", 100, Op::Seek, streamLength - 3528},
      {"last two buffers", 100, Op::Fill, streamLength - 3528},
      {"reaches the end", 100, Op::Fill, streamLength - 1764},
      {"one buffer heard", 110, Op::Position, streamLength - 1764},
      {"silence past the end", 110, Op::Fill, streamLength},
      {"the end is heard", 120, Op::Position, streamLength},
      {"stays at the end", 500, Op::Position, streamLength},
      {"restart", 500, Op::Play, 0},
      {"back at the start", 500, Op::Position, 0},
      {"the device is handed the start again", 500, Op::Fill, 0},
      {"second buffer", 500, Op::Fill, 1764},
      {"from the restart", 505, Op::Position, 882},
  });
}

TEST_F(HandDrivenStreamTest, OnTheSilentClockThePositionRunsAtTheByteRateUpToTheEnd) {
  replay(*silent, {
      {"stopped at the start", 0, Op::Position, 0},
      {"seek while stopped", 0, Op::Seek, 4001},
      {"stopped: where it was set", 100, Op::Position, 4000},
      {"resume from there", 100, Op::Resume, 0},
      {"at once", 100, Op::Position, 4000},
      {"100 ms later", 200, Op::Position, 4000 + 17640},
      {"resuming while playing changes nothing", 250, Op::Resume, 0},
      {"200 ms after resuming", 300, Op::Position, 4000 + 35280},
      {"a refused seek", 300, Op::Seek, -1, false},
      {"changes nothing", 300, Op::Position, 4000 + 35280},
      {"seek to 100 ms before the end", 300, Op::Seek, streamLength - 17640},
      {"50 ms later", 350, Op::Position, streamLength - 8820},
      {"stops at the end", 400, Op::Position, streamLength},
      {"stays there", 10000, Op::Position, streamLength},
      {"restart", 10000, Op::Play, 0},
      {"back at the start", 10000, Op::Position, 0},
      {"10 ms later", 10010, Op::Position, 1764},
  });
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
// Opening the device on SDL's drivers. A stream on a device or on the silent clock moves within
// milliseconds of play; its arithmetic is tested above on a hand-driven clock.

// Reads the position until it has left 0; false when it has not after 10 s.
bool leavesTheStart(AudioStream& stream) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (stream.position() == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(AudioDevice, DummyDriverOpensQuietlyAndPlaysAStreamOnAFile) {
  TempDir dir;
  const std::string path = dir.file("click.mp3");
  ASSERT_TRUE(writeClickMp3(path, 44100, 2));
  testing::internal::CaptureStderr();
  const bool started = startAudio(audioRate);
  const bool startedAgain = startAudio(audioRate);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(started) << "SDL_AUDIODRIVER=" << std::getenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(startedAgain);

  std::string error;
  const std::unique_ptr<AudioStream> stream(openStream(path.c_str(), &error));
  ASSERT_NE(stream, nullptr) << error;
  EXPECT_EQ(stream->length(), streamLength);
  stream->play(true);
  EXPECT_TRUE(leavesTheStart(*stream));  // the device's callbacks hand it out
}

TEST(OpenStream, MusicShorterThanTheMinimumIsFollowedBySilenceUpToIt) {
  TempDir dir;
  const std::string path = dir.file("click.mp3");
  ASSERT_TRUE(writeClickMp3(path, 44100, 2));
  struct Case {
    std::int64_t minimum;  // bytes
    std::int64_t length;   // of the stream
  };
  const Case cases[] = {
      {0, streamLength},
      {streamLength - 4000, streamLength},         // long enough: nothing added
      {streamLength, streamLength},
      {streamLength + 3 * audioBytesPerSecond, streamLength + 3 * audioBytesPerSecond},
      {streamLength + 4002, streamLength + 4000},  // whole sample frames only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minimum);
    std::string error;
    std::int64_t decoded = -1;
    const std::unique_ptr<AudioStream> stream(openStream(path.c_str(), &error, c.minimum, &decoded));
    ASSERT_NE(stream, nullptr) << error;
    EXPECT_EQ(decoded, streamLength);
    EXPECT_EQ(stream->length(), c.length);
    EXPECT_TRUE(stream->setPosition(c.length));  // a seek into the silence lands there
    EXPECT_FALSE(stream->setPosition(c.length + 4));
  }
}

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
  if (stream->length() != streamLength) std::_Exit(4);
  stream->play(true);
  if (!leavesTheStart(*stream)) std::_Exit(5);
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
