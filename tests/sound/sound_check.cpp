// Compares a recording of the sink's monitor (monitor_record) with the decoded music and the
// demo's frame log (DEMO_FRAME_LOG):
//   sound_check MP3 RAW_FILE TIMES_FILE FRAME_LOG [SKIP_SECONDS]
// Prints, one "name value" per line:
//   aligned_frames      sample frames of the recording that followed the music
//   discontinuities     places where the recording stops following the music sample for sample
//                       (a dropout, a skipped or a repeated block) and takes up again elsewhere
//   unfollowed_seconds  sound in the recording that is not the music (not silence either)
//   dropout_seconds     recording between the first and the last frame that followed the music
//                       that does not follow it (silence or other sound in the middle of it)
//   residual_max        largest |recorded - decoded| over the followed frames (16-bit steps)
//   residual_rms
//   clock_offset_ms     the clock's beat (the beat drawn less the frame's lead) - beat the sink
//                       played when the frame's clock was read, in ms (positive: ahead of the
//                       sound); mean, then stdev
//   picture_offset_ms   beat drawn - beat the sink played when the frame's swap returned (what
//                       a viewer sees)
//   unled_offset_ms     the clock's beat - beat the sink played when the swap returned: what the
//                       viewer would see if frames were drawn at the clock's beat, without lead
//   timing_spread_ms    how far the recording's sample times scatter about their fitted line
//                       (5th to 95th percentile): the uncertainty of the offsets
// Frames drawn during the first SKIP_SECONDS (default 2) of the music are left out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "show/music.h"
#include "sound/decode_mp3.h"
#include "sound/sound.h"

namespace {

constexpr double rate = platform::audioRate;
constexpr double framesPerBeat = static_cast<double>(bytesPerBeat / platform::audioBytesPerFrame);  // 17,640
constexpr int tolerance = 2;      // 16-bit steps a followed sample may differ by (the gain path)
constexpr long probeFrames = 2048;  // how long a stretch must match to count as followed (46 ms)

struct Stereo {
  std::vector<std::int16_t> samples;  // interleaved
  long frames() const { return static_cast<long>(samples.size() / 2); }
  int at(long frame, int channel) const { return samples[2 * frame + channel]; }
};

bool same(const Stereo& a, long i, const Stereo& b, long j) {
  return std::abs(a.at(i, 0) - b.at(j, 0)) <= tolerance && std::abs(a.at(i, 1) - b.at(j, 1)) <= tolerance;
}

bool silent(const Stereo& a, long i) { return a.at(i, 0) == 0 && a.at(i, 1) == 0; }

// True when recording frames [r, r + probeFrames) follow music frames from m on.
bool follows(const Stereo& recording, long r, const Stereo& music, long m) {
  if (m < 0 || m + probeFrames > music.frames() || r + probeFrames > recording.frames()) return false;
  for (long k = 0; k < probeFrames; ++k) {
    if (!same(recording, r + k, music, m + k)) return false;
  }
  return true;
}

// The music frame the recording at r follows, searched from `from` to `to` (music frames);
// -1 when none.
long findInMusic(const Stereo& recording, long r, const Stereo& music, long from, long to) {
  for (long m = std::max(0L, from); m < to && m + probeFrames <= music.frames(); ++m) {
    if (same(recording, r, music, m) && follows(recording, r, music, m)) return m;
  }
  return -1;
}

struct Series {
  std::vector<double> values;
  double mean() const {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / values.size();
  }
  double stdev() const {
    const double m = mean();
    double sum = 0;
    for (double v : values) sum += (v - m) * (v - m);
    return values.size() < 2 ? 0 : std::sqrt(sum / (values.size() - 1));
  }
  double percentile(double p) const {
    if (values.empty()) return 0;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<std::size_t>(p * (sorted.size() - 1))];
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: sound_check MP3 RAW_FILE TIMES_FILE FRAME_LOG [SKIP_SECONDS]\n");
    return 2;
  }
  const double skipSeconds = argc > 5 ? std::atof(argv[5]) : 2.0;
  Stereo music;
  std::string error;
  if (!platform::decodeMp3(argv[1], &music.samples, &error)) {
    std::fprintf(stderr, "sound_check: %s\n", error.c_str());
    return 1;
  }
  Stereo recording;
  {
    std::ifstream raw(argv[2], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    recording.samples.resize(bytes.size() / 4 * 2);
    std::copy_n(bytes.data(), recording.samples.size() * 2, reinterpret_cast<char*>(recording.samples.data()));
  }

  // Walk the recording: where it follows the music, the music frame of each recorded frame is
  // recorded frame + shift; where it stops following, the next stretch that does gives the new
  // shift, and every change of shift is a discontinuity.
  std::vector<long> musicFrame(recording.frames(), -1);
  long shift = 0;
  bool aligned = false;
  long discontinuities = 0;
  long alignedFrames = 0;
  long unfollowedFrames = 0;  // sound that is not the music where it was looked for
  int residualMax = 0;
  double residualSquares = 0;
  for (long r = 0; r < recording.frames();) {
    if (aligned && r + shift < music.frames() && same(recording, r, music, r + shift)) {
      musicFrame[r] = r + shift;
      for (int c = 0; c < 2; ++c) {
        const int d = recording.at(r, c) - music.at(r + shift, c);
        residualMax = std::max(residualMax, std::abs(d));
        residualSquares += static_cast<double>(d) * d;
      }
      ++alignedFrames;
      ++r;
      continue;
    }
    if (silent(recording, r)) {  // before the music, after it, or a dropout: look further on
      ++r;
      continue;
    }
    // Once aligned, the music goes on within a few seconds of where it was (a dropout, a
    // skipped or repeated block); before, it may start anywhere.
    const long window = static_cast<long>(5 * rate);
    const long m = aligned ? findInMusic(recording, r, music, r + shift - window, r + shift + window)
                           : findInMusic(recording, r, music, 0, music.frames());
    if (m < 0) {  // not the music: look again a probe's length on
      unfollowedFrames += std::min(probeFrames, recording.frames() - r);
      r += probeFrames;
      continue;
    }
    if (aligned && m - r != shift) {
      ++discontinuities;
      std::printf("discontinuity_at %.3f s of the recording: %+ld frames\n", r / rate, m - r - shift);
    }
    shift = m - r;
    aligned = true;
  }

  // The sink played recorded frame n at about base + n / rate, fitted over every read.
  Series bases;
  {
    std::ifstream times(argv[3]);
    long long ns = 0, frames = 0, latencyUs = 0;  // the latency is signed: a monitor's is negative
    while (times >> ns >> frames >> latencyUs) {
      bases.values.push_back(ns / 1e9 - latencyUs / 1e6 - frames / rate);
    }
  }
  const double base = bases.percentile(0.5);

  Series clockOffsets, pictureOffsets, unledOffsets;
  {
    std::ifstream log(argv[4]);
    long long readNs = 0, swappedNs = 0, leadBytes = 0;
    double beat = 0;
    double firstAudible = -1;
    while (log >> readNs >> swappedNs >> beat >> leadBytes) {
      const double clockBeat = beat - static_cast<double>(leadBytes) / static_cast<double>(bytesPerBeat);
      const auto playedBeat = [&](long long ns) {
        const long n = std::lround((ns / 1e9 - base) * rate);
        if (n < 0 || n >= recording.frames() || musicFrame[n] < 0) return -1.0;
        return musicFrame[n] / framesPerBeat;
      };
      const double atRead = playedBeat(readNs);
      const double atSwap = playedBeat(swappedNs);
      if (atRead < 0 || atSwap < 0) continue;
      if (firstAudible < 0) firstAudible = readNs / 1e9;
      if (readNs / 1e9 - firstAudible < skipSeconds) continue;
      clockOffsets.values.push_back((clockBeat - atRead) / 2.5 * 1000);
      pictureOffsets.values.push_back((beat - atSwap) / 2.5 * 1000);
      unledOffsets.values.push_back((clockBeat - atSwap) / 2.5 * 1000);
    }
  }

  std::printf("aligned_frames %ld\n", alignedFrames);
  std::printf("aligned_seconds %.3f\n", alignedFrames / rate);
  std::printf("discontinuities %ld\n", discontinuities);
  std::printf("unfollowed_seconds %.3f\n", unfollowedFrames / rate);
  {
    const auto followed = [](long frame) { return frame >= 0; };
    const auto first = std::find_if(musicFrame.begin(), musicFrame.end(), followed);
    const auto last = std::find_if(musicFrame.rbegin(), musicFrame.rend(), followed);
    const long span = first == musicFrame.end() ? 0 : static_cast<long>(last.base() - first);
    std::printf("dropout_seconds %.3f\n", (span - alignedFrames) / rate);
  }
  std::printf("residual_max %d\n", residualMax);
  std::printf("residual_rms %.4f\n", alignedFrames ? std::sqrt(residualSquares / (2.0 * alignedFrames)) : 0.0);
  std::printf("frames_compared %zu\n", clockOffsets.values.size());
  std::printf("clock_offset_ms %.2f %.2f\n", clockOffsets.mean(), clockOffsets.stdev());
  std::printf("picture_offset_ms %.2f %.2f\n", pictureOffsets.mean(), pictureOffsets.stdev());
  std::printf("unled_offset_ms %.2f %.2f\n", unledOffsets.mean(), unledOffsets.stdev());
  std::printf("timing_spread_ms %.2f %.2f\n", (bases.percentile(0.05) - base) * 1000,
              (bases.percentile(0.95) - base) * 1000);
  return 0;
}
