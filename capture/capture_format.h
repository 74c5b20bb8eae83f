#pragma once
// The files a capture writes, chosen by the output name's extension (case-insensitive), and the
// ffmpeg encoders and output options of each. Every video is 4:2:0 YUV converted from the
// rendered RGB with the BT.709 matrix at limited range and tagged so (matrix, primaries,
// transfer, range), the way HD players read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class CaptureFormat {
  Unsupported,    // any other extension, or none
  H264Aac,        // .mp4, .mkv, .mov
  Vp9Opus,        // .webm
  ImageSequence,  // .png
  RawFrames,      // "-": the frames as drawn on standard output, not encoded
};

CaptureFormat captureFormat(const std::string& outputPath);
// False for Unsupported: such a capture is refused before anything opens.
bool captureFormatWritten(CaptureFormat format);
// For messages: ".mp4, .mkv, .mov (H.264 + AAC), .webm (VP9 + Opus), .png (numbered images) or -
// (raw frames on standard output)".
extern const char* const writtenCaptureFiles;

// An image sequence named "shot.png" is written as shot_00000.png, shot_00001.png, ...: the
// numbers are the frames' own (frame k shows beat k / fps x 2.5), so a capture from a later
// beat names its pictures as a whole one would. The ffmpeg pattern ("%" in the name doubled),
// and the name of frame k.
std::string imageSequencePattern(const std::string& outputPath);
std::string imageSequenceFile(const std::string& outputPath, std::int64_t frame);

// The encoder settings of a capture. H.264 (libx264): -preset as given (default veryfast),
// -crf 0 to 51 (default 18). VP9 (libvpx-vp9, constant quality): -crf 0 to 63 (default 24); the
// preset picks the deadline and speed: ultrafast, superfast and veryfast (the default)
// "realtime" at -cpu-used 8; faster, fast, medium, slow, slower and veryslow "good" at -cpu-used
// 5, 4, 3, 2, 1 and 0. Image sequences are lossless and take neither.
struct EncoderSettings {
  int crf = -1;        // -1: the file type's default
  std::string preset;  // "": the file type's default
  int supersample = 1; // frames arrive at supersample x the output size and are scaled down
};

// The names a preset (and --preset) takes, fastest first: libx264's own, which VP9 maps to its
// deadline and speed as above.
inline constexpr const char* encoderPresets[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                                 "medium",    "slow",      "slower",   "veryslow"};
inline constexpr std::size_t defaultEncoderPreset = 2;  // "veryfast": both encoders' when none is given

// The largest -crf of the format's video encoder (51 for H.264, 63 for VP9), or -1 when the
// format takes none.
int maxCrfOf(CaptureFormat format);

// The ffmpeg encoders the format needs, as `ffmpeg -encoders` names them: video, then sound.
std::vector<std::string> captureEncoders(CaptureFormat format);
// True when the output of `ffmpeg -encoders` lists the encoder by its exact name.
bool listsEncoder(const std::string& encoderList, const std::string& name);

// The output options of the format, between the inputs and the output name, for frames that
// arrive rows bottom first, 4 bytes a pixel in B, G, R, A order: codecs and their settings, the
// filter (vertical flip; the downscale of a supersampled capture by pixel area averaging; the
// colour conversion) and its tags, and for MP4 and MOV the index at the front of the file (fast
// start: a web player starts before the whole file has arrived). Images are stored as 8-bit RGB,
// the rendered values unchanged.
std::vector<std::string> captureOutputArguments(const std::string& outputPath, int outputWidth, int outputHeight,
                                                const EncoderSettings& settings = {});
