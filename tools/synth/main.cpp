// synth: renders the soundtrack.
//   synth --pcm FILE      raw 16-bit little-endian interleaved stereo, 44,100 Hz
//   synth --wav FILE      the same as a WAV file
//   synth --mp3 FILE      MP3 (192 kbit/s CBR, gapless Info tag)
//   synth --beats N ...   render only the first N beats
// Several outputs may be given at once; the track is rendered once.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/synth/dsp.h"
#include "tools/synth/mp3_writer.h"
#include "tools/synth/render.h"

namespace {

bool writeFile(const std::string& path, const void* data, std::size_t size, const void* header = nullptr,
               std::size_t headerSize = 0) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "synth: cannot open %s for writing: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = (headerSize == 0 || std::fwrite(header, 1, headerSize, file) == headerSize) &&
            std::fwrite(data, 1, size, file) == size;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "synth: failed writing %s\n", path.c_str());
  return ok;
}

void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A canonical 44-byte WAV header for 16-bit stereo PCM at 44,100 Hz (little-endian host).
std::vector<unsigned char> wavHeader(std::uint32_t dataBytes) {
  std::vector<unsigned char> h(44, 0);
  std::memcpy(&h[0], "RIFF", 4);
  put32(&h[4], 36 + dataBytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put32(&h[16], 16);
  h[20] = 1;  // PCM
  h[22] = 2;  // channels
  put32(&h[24], synth::sampleRate);
  put32(&h[28], synth::sampleRate * 4);
  h[32] = 4;   // block align
  h[34] = 16;  // bits
  std::memcpy(&h[36], "data", 4);
  put32(&h[40], dataBytes);
  return h;
}

int usage() {
  std::fprintf(stderr, "usage: synth [--beats N] [--pcm FILE] [--wav FILE] [--mp3 FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pcmPath, wavPath, mp3Path;
  std::int64_t frames = synth::trackFrames;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--pcm") {
      pcmPath = value;
    } else if (arg == "--wav") {
      wavPath = value;
    } else if (arg == "--mp3") {
      mp3Path = value;
    } else if (arg == "--beats") {
      char* end = nullptr;
      const double beats = std::strtod(value.c_str(), &end);
      if (end == value.c_str() || *end != '\0' || !(beats > 0.0)) {
        std::fprintf(stderr, "synth: --beats needs a positive number, got '%s'\n", value.c_str());
        return 2;
      }
      // Past the track's end the whole track is rendered.
      const double trackBeats = static_cast<double>(synth::trackFrames) / synth::samplesPerBeat;
      frames = synth::sampleAt(beats < trackBeats ? beats : trackBeats);
    } else {
      return usage();
    }
  }
  if (pcmPath.empty() && wavPath.empty() && mp3Path.empty()) return usage();

  const std::vector<std::int16_t> pcm = synth::renderTrack(frames);
  const std::size_t bytes = pcm.size() * sizeof(std::int16_t);
  bool ok = true;
  if (!pcmPath.empty()) ok = writeFile(pcmPath, pcm.data(), bytes) && ok;
  if (!wavPath.empty()) {
    const std::vector<unsigned char> header = wavHeader(static_cast<std::uint32_t>(bytes));
    ok = writeFile(wavPath, pcm.data(), bytes, header.data(), header.size()) && ok;
  }
  if (!mp3Path.empty()) {
    std::vector<unsigned char> mp3;
    std::string error;
    if (!synth::encodeMp3(pcm, &mp3, &error)) {
      std::fprintf(stderr, "synth: %s\n", error.c_str());
      return 1;
    }
    ok = writeFile(mp3Path, mp3.data(), mp3.size()) && ok;
  }
  return ok ? 0 : 1;
}
