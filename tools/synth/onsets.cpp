// soundtrack_onsets: checks a decoded soundtrack against the score.
//   soundtrack_onsets FILE.raw   (16-bit little-endian interleaved stereo, 44,100 Hz)
// Reports the length, the onset of every scored kick measured against the beat grid (beat n
// at frame n × 17,640) and the DC offset of each channel. Each kick is found by matching the
// synthesizer's own kick against the mix within 20 ms of its beat. Exits 1 when a check
// fails: a file shorter than 121.6 s, a kick onset more than 2 ms off its beat or not found
// (correlation below 0.5), or a DC offset above 0.001 of full scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/synth/bus.h"
#include "tools/synth/dsp.h"
#include "tools/synth/instruments.h"
#include "tools/synth/score.h"

namespace {

constexpr double toleranceMs = 2.0;
// A kick counts as found where the mix correlates at least this well with the kick alone.
constexpr double minCorrelation = 0.5;
constexpr double maxDcOffset = 0.001;             // of full scale
constexpr std::int64_t minimumFrames = 5362560;   // 121.6 s, beat 304

bool readPcm(const char* path, std::vector<std::int16_t>* pcm) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  std::int16_t chunk[8192];
  std::size_t n;
  while ((n = std::fread(chunk, sizeof(std::int16_t), 8192, file)) > 0) pcm->insert(pcm->end(), chunk, chunk + n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// The first 60 ms of the kick as the synthesizer plays it, the matched filter's template.
std::vector<double> kickTemplate() {
  synth::Bus bus(static_cast<std::int64_t>(0.06 * synth::sampleRate));
  synth::playKick(bus, 0, 1.0);
  return std::vector<double>(bus.left.begin(), bus.left.end());
}

struct Match {
  std::int64_t offset;  // frames from the beat to the kick's start
  double correlation;   // normalised, 1 for an exact copy
};

// Finds the kick within 20 ms of `expected` in the mono mix by cross-correlation with the
// template: the lag of the best match is where the kick starts.
Match findKick(const std::vector<double>& mono, const std::vector<double>& kick, std::int64_t expected) {
  const auto span = static_cast<std::int64_t>(0.02 * synth::sampleRate);
  const auto length = static_cast<std::int64_t>(kick.size());
  const auto n = static_cast<std::int64_t>(mono.size());
  const auto at = [&mono](std::int64_t i) { return mono[static_cast<std::size_t>(i)]; };
  Match best{0, -2.0};
  double kickEnergy = 0.0;
  for (double k : kick) kickEnergy += k * k;
  for (std::int64_t lag = -span; lag <= span; ++lag) {
    const std::int64_t start = expected + lag;
    if (start < 0 || start + length > n) continue;
    double dot = 0.0, energy = 0.0;
    for (std::int64_t k = 0; k < length; ++k) {
      dot += kick[static_cast<std::size_t>(k)] * at(start + k);
      energy += at(start + k) * at(start + k);
    }
    const double correlation = energy > 0.0 ? dot / std::sqrt(kickEnergy * energy) : 0.0;
    if (correlation > best.correlation) best = {lag, correlation};
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundtrack_onsets FILE.raw\n");
    return 2;
  }
  std::vector<std::int16_t> pcm;
  if (!readPcm(argv[1], &pcm)) {
    std::fprintf(stderr, "soundtrack_onsets: cannot read %s\n", argv[1]);
    return 2;
  }
  const auto frames = static_cast<std::int64_t>(pcm.size() / 2);
  bool ok = true;

  const bool longEnough = frames >= minimumFrames;
  ok = ok && longEnough;
  std::printf("length: %lld frames (%.3f s): %s\n", static_cast<long long>(frames),
              static_cast<double>(frames) / synth::sampleRate, longEnough ? "ok" : "FAIL (< 121.6 s)");

  std::vector<double> mono(static_cast<std::size_t>(frames));
  for (std::size_t k = 0; k < mono.size(); ++k) mono[k] = (pcm[2 * k] + pcm[2 * k + 1]) * 0.5 / 32768.0;
  const std::vector<double> kickShape = kickTemplate();

  int checked = 0, late = 0;
  double weakest = 1.0;
  double worstMs = 0.0, sumMs = 0.0, worstBeat = 0.0;
  for (const synth::Hit& hit : synth::buildScore().kicks) {
    const std::int64_t expected = synth::sampleAt(hit.beat);
    if (expected >= frames) continue;
    const Match match = findKick(mono, kickShape, expected);
    const double ms = static_cast<double>(match.offset) * 1000.0 / synth::sampleRate;
    ++checked;
    weakest = std::min(weakest, match.correlation);
    sumMs += std::fabs(ms);
    if (std::fabs(ms) > std::fabs(worstMs)) {
      worstMs = ms;
      worstBeat = hit.beat;
    }
    if (std::fabs(ms) > toleranceMs) {
      ++late;
      if (late <= 10) std::printf("  kick at beat %g: onset %+.2f ms off the grid\n", hit.beat, ms);
    }
    if (hit.beat == 0.0) std::printf("first downbeat: onset %+.2f ms from frame 0\n", ms);
  }
  const bool onTime = checked > 0 && late == 0 && weakest >= minCorrelation;
  ok = ok && onTime;
  std::printf("kick onsets: %d checked, worst %+.2f ms (beat %g), mean |offset| %.2f ms, %d beyond %.1f ms, "
              "weakest match %.2f: %s\n",
              checked, worstMs, worstBeat, checked ? sumMs / checked : 0.0, late, toleranceMs, weakest,
              onTime ? "ok" : "FAIL");

  double sumL = 0.0, sumR = 0.0;
  for (std::size_t k = 0; k + 1 < pcm.size(); k += 2) {
    sumL += pcm[k];
    sumR += pcm[k + 1];
  }
  const double dcL = frames ? sumL / static_cast<double>(frames) / 32768.0 : 0.0;
  const double dcR = frames ? sumR / static_cast<double>(frames) / 32768.0 : 0.0;
  const bool noDc = std::fabs(dcL) <= maxDcOffset && std::fabs(dcR) <= maxDcOffset;
  ok = ok && noDc;
  std::printf("DC offset: left %+.6f, right %+.6f of full scale: %s\n", dcL, dcR, noDc ? "ok" : "FAIL");
  return ok ? 0 : 1;
}
