// The committed soundtrack data/mzk.mp3 and the synthesizer that renders it.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/decode_mp3.h"
#include "tools/synth/bus.h"
#include "tools/synth/dsp.h"
#include "tools/synth/instruments.h"
#include "tools/synth/render.h"

namespace {

const std::string mp3Path = std::string(DEMO_SOURCE_DIR) + "/data/mzk.mp3";
constexpr std::int64_t timelineFrames = 5362560;  // 304 beats, 121.6 s

const std::vector<std::int16_t>& decodedTrack() {
  static const std::vector<std::int16_t> pcm = [] {
    std::vector<std::int16_t> out;
    std::string error;
    EXPECT_TRUE(platform::decodeMp3(mp3Path.c_str(), &out, &error)) << error;
    return out;
  }();
  return pcm;
}

TEST(Soundtrack, FileIsStereoAt44100Hz) {
  const auto close = [](mpg123_handle* h) {
    mpg123_close(h);
    mpg123_delete(h);
  };
  const std::unique_ptr<mpg123_handle, decltype(close)> handle(mpg123_new(nullptr, nullptr), close);
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(mpg123_open(handle.get(), mp3Path.c_str()), MPG123_OK) << mp3Path;
  long rate = 0;
  int channels = 0, encoding = 0;
  ASSERT_EQ(mpg123_getformat(handle.get(), &rate, &channels, &encoding), MPG123_OK);
  EXPECT_EQ(rate, 44100);
  EXPECT_EQ(channels, 2);
}

// Gapless decoding returns exactly the rendered frames: the encoder's delay and padding are
// gone, and the timeline's 304 beats fit with the tail to spare.
TEST(Soundtrack, DecodesToTheWholeTrack) {
  const std::vector<std::int16_t>& pcm = decodedTrack();
  ASSERT_EQ(pcm.size() % 2, 0u);
  const auto frames = static_cast<std::int64_t>(pcm.size() / 2);
  EXPECT_GE(frames, timelineFrames);
  EXPECT_EQ(frames, synth::trackFrames);
}

// Mono, low-passed at 1 kHz (where the encoding is close to exact), of the first `frames`.
std::vector<double> lowBand(const std::vector<std::int16_t>& pcm, std::int64_t frames) {
  synth::Svf filter;
  filter.set(1000.0, 0.0);
  std::vector<double> out(static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = filter.lowpass((pcm[2 * i] + pcm[2 * i + 1]) * 0.5);
  return out;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b, std::int64_t from,
                   std::int64_t to, std::int64_t lag) {
  double dot = 0.0, energyA = 0.0, energyB = 0.0;
  for (std::int64_t i = from; i < to; ++i) {
    dot += a[i] * b[i + lag];
    energyA += a[i] * a[i];
    energyB += b[i + lag] * b[i + lag];
  }
  return dot / std::sqrt(energyA * energyB);
}

// The first 170 beats, rendered once for the tests below; they cover every instrument.
constexpr std::int64_t prefixFrames = 170 * synth::samplesPerBeat;
const std::vector<std::int16_t>& renderedPrefix() {
  static const std::vector<std::int16_t> pcm = synth::renderTrack(prefixFrames);
  return pcm;
}

// The first downbeat decodes at frame 0 (within 1 ms).
TEST(Soundtrack, FirstDownbeatDecodesAtFrameZero) {
  const std::vector<std::int16_t>& decoded = decodedTrack();
  const std::vector<std::int16_t> rendered = synth::renderTrack(2 * synth::samplesPerBeat);
  const std::int64_t window = synth::samplesPerBeat;
  const int maxLag = 441;  // 10 ms
  ASSERT_GE(static_cast<std::int64_t>(decoded.size()), 2 * (window + 2 * maxLag));
  const std::vector<double> r = lowBand(rendered, window + maxLag);
  const std::vector<double> d = lowBand(decoded, window + 2 * maxLag);
  int bestLag = 0;
  double best = -1.0;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    const double c = correlation(r, d, maxLag, window, lag);
    if (c > best) {
      best = c;
      bestLag = lag;
    }
  }
  EXPECT_LE(std::abs(bestLag), 44) << "first downbeat decodes " << bestLag << " frames off";
}

// The committed file is this synthesizer's track: every 8 beats of the render match the
// decoded file in place.
TEST(Soundtrack, CommittedFileMatchesTheRender) {
  const std::vector<double> r = lowBand(renderedPrefix(), prefixFrames);
  const std::vector<std::int16_t>& decoded = decodedTrack();
  ASSERT_GE(static_cast<std::int64_t>(decoded.size()), 2 * prefixFrames);
  const std::vector<double> d = lowBand(decoded, prefixFrames);
  const std::int64_t block = 8 * synth::samplesPerBeat;
  for (std::int64_t from = 0; from + block <= prefixFrames; from += block)
    ASSERT_GT(correlation(r, d, from, from + block, 0), 0.999)
        << "data/mzk.mp3 differs from the render at beat " << from / synth::samplesPerBeat
        << "; regenerate it with the synth tool";
}

// Two renders give the same samples, and the limiter holds every sample under its ceiling.
TEST(Soundtrack, RenderIsDeterministicAndUnderTheCeiling) {
  const std::vector<std::int16_t>& first = renderedPrefix();
  const std::vector<std::int16_t> second = synth::renderTrack(prefixFrames);
  ASSERT_EQ(first.size(), static_cast<std::size_t>(2 * prefixFrames));
  EXPECT_TRUE(first == second);
  const double ceiling = synth::dbGain(synth::ceilingDb) * 32767.0 + 1.0;
  int peak = 0;
  for (std::int16_t s : first) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_LE(peak, ceiling);
  EXPECT_GT(peak, 0.5 * ceiling);
}

// Every instrument's note rises from silence at its first frame and is back at silence by
// its last: no note edge clicks, and nothing sounds outside the note.
TEST(Soundtrack, EveryNoteStartsAndEndsAtSilence) {
  using synth::Bus;
  constexpr std::int64_t start = 100, frames = 22050;  // notes of 0.5 s
  struct Case {
    const char* name;
    std::function<void(Bus&)> play;
  };
  const Case cases[] = {
      {"kick", [](Bus& b) { synth::playKick(b, start, 1.0); }},
      {"clap", [](Bus& b) { synth::playClap(b, start, 1.0, 1); }},
      {"snare", [](Bus& b) { synth::playSnare(b, start, 1.0, 1); }},
      {"closed hat", [](Bus& b) { synth::playHat(b, start, 1.0, false, 0.3, 1); }},
      {"open hat", [](Bus& b) { synth::playHat(b, start, 1.0, true, -0.3, 1); }},
      {"crash", [](Bus& b) { synth::playCrash(b, start, 1.0, 1); }},
      {"riser", [](Bus& b) { synth::playRiser(b, start, frames, 1.0, 1); }},
      {"ring", [](Bus& b) { synth::playRing(b, start, 1.0, 1); }},
      {"bass", [](Bus& b) { synth::playBass(b, start, frames, 45, 1.0, 1.0); }},
      {"pad", [](Bus& b) { synth::playPad(b, start, frames, 57, 1.0, 1); }},
      {"lead", [](Bus& b) { synth::playLead(b, start, frames, 76, 1.0); }},
      {"pluck", [](Bus& b) { synth::playPluck(b, start, frames, 81, 1.0, 1.0, 0.0); }},
      {"bell", [](Bus& b) { synth::playBell(b, start, frames, 69, 1.0, 0.0); }},
  };
  for (const Case& c : cases) {
    Bus bus(start + 4 * synth::sampleRate);
    c.play(bus);
    double peak = 0.0;
    std::int64_t first = -1, last = -1;
    for (std::int64_t i = 0; i < bus.frames(); ++i) {
      const double v = std::max(std::fabs(bus.left[i]), std::fabs(bus.right[i]));
      peak = std::max(peak, v);
      if (v > 0.0) {
        if (first < 0) first = i;
        last = i;
      }
    }
    ASSERT_GT(peak, 0.05) << c.name;
    EXPECT_GE(first, start) << c.name;
    const double edge = 0.02 * peak;
    for (std::int64_t i : {first, last})
      EXPECT_LE(std::max(std::fabs(bus.left[i]), std::fabs(bus.right[i])), edge) << c.name << " at frame " << i;
  }
}

}  // namespace
