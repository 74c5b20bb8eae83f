#include "capture/capture_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace {

struct FormatRow {
  const char* extension;  // lower case, with its dot
  CaptureFormat format;
  bool fastStart;         // -movflags +faststart (MP4 and MOV)
};

const FormatRow formatTable[] = {
    {".mp4", CaptureFormat::H264Aac, true},
    {".mkv", CaptureFormat::H264Aac, false},
    {".mov", CaptureFormat::H264Aac, true},
    {".webm", CaptureFormat::Vp9Opus, false},
    {".png", CaptureFormat::ImageSequence, false},
};

const FormatRow* findRow(const std::string& outputPath) {
  const std::size_t slash = outputPath.find_last_of('/');
  const std::size_t dot = outputPath.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  std::string extension = outputPath.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FormatRow& row : formatTable) {
    if (extension == row.extension) return &row;
  }
  return nullptr;
}

// The tags of BT.709 limited-range video.
const std::vector<std::string> colourTags = {
    "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
    "-color_range", "tv",
};

// The video filter. Rows arrive bottom first: "vflip" turns them over (by its line pointers, no
// copy) before anything else, so the scaler sees the picture as drawn. A supersampled frame is
// scaled down by area averaging. Video is converted from RGB to 4:2:0 YUV with the BT.709 matrix
// at limited range (16-235, 16-240) by this scale filter itself, rather than by a conversion
// ffmpeg would insert with its own default (BT.601); images are kept as 8-bit RGB.
std::string videoFilter(bool images, int width, int height, int supersample) {
  std::string scale;
  if (supersample > 1) scale = "w=" + std::to_string(width) + ":h=" + std::to_string(height) + ":flags=area";
  if (images) return "vflip," + (scale.empty() ? "" : "scale=" + scale + ",") + "format=rgb24";
  return "vflip,scale=" + (scale.empty() ? "" : scale + ":") + "out_color_matrix=bt709:out_range=tv,format=yuv420p";
}

std::size_t presetIndex(const std::string& preset) {
  for (std::size_t k = 0; k < std::size(encoderPresets); ++k) {
    if (preset == encoderPresets[k]) return k;
  }
  return defaultEncoderPreset;
}

// -deadline and -cpu-used of libvpx-vp9 for each preset, in the order of encoderPresets.
const char* const vp9Speeds[][2] = {
    {"realtime", "8"}, {"realtime", "8"}, {"realtime", "8"}, {"good", "5"}, {"good", "4"},
    {"good", "3"},     {"good", "2"},     {"good", "1"},     {"good", "0"},
};
static_assert(std::size(vp9Speeds) == std::size(encoderPresets));

}  // namespace

const char* const writtenCaptureFiles =
    ".mp4, .mkv, .mov (H.264 + AAC), .webm (VP9 + Opus), .png (numbered images) or - (raw frames on standard output)";

std::string imageSequencePattern(const std::string& outputPath) {
  std::string stem;
  for (char c : outputPath.substr(0, outputPath.size() - 4)) stem += c == '%' ? "%%" : std::string(1, c);
  return stem + "_%05d" + outputPath.substr(outputPath.size() - 4);
}

std::string imageSequenceFile(const std::string& outputPath, std::int64_t frame) {
  char number[32];
  std::snprintf(number, sizeof number, "_%05lld", static_cast<long long>(frame));
  return outputPath.substr(0, outputPath.size() - 4) + number + outputPath.substr(outputPath.size() - 4);
}

int maxCrfOf(CaptureFormat format) {
  if (format == CaptureFormat::H264Aac) return 51;
  if (format == CaptureFormat::Vp9Opus) return 63;
  return -1;
}

CaptureFormat captureFormat(const std::string& outputPath) {
  if (outputPath == "-") return CaptureFormat::RawFrames;
  const FormatRow* row = findRow(outputPath);
  return row ? row->format : CaptureFormat::Unsupported;
}

bool captureFormatWritten(CaptureFormat format) {
  return format != CaptureFormat::Unsupported;
}

std::vector<std::string> captureEncoders(CaptureFormat format) {
  switch (format) {
    case CaptureFormat::H264Aac: return {"libx264", "aac"};
    case CaptureFormat::Vp9Opus: return {"libvpx-vp9", "libopus"};
    case CaptureFormat::ImageSequence: return {"png"};
    default: return {};
  }
}

bool listsEncoder(const std::string& encoderList, const std::string& name) {
  // After a legend that ends with " ------", lines such as " V....D libx264  libx264 H.264 ...":
  // six capability letters, the name, a description.
  std::istringstream lines(encoderList);
  std::string line;
  bool listed = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string capabilities, encoder;
    words >> capabilities >> encoder;
    if (capabilities == "------") listed = true;
    if (listed && capabilities.size() == 6 && encoder == name) return true;
  }
  return false;
}

std::vector<std::string> captureOutputArguments(const std::string& outputPath, int outputWidth, int outputHeight,
                                                const EncoderSettings& settings) {
  const FormatRow* row = findRow(outputPath);
  std::vector<std::string> args;
  if (!row || !captureFormatWritten(row->format)) return args;
  const bool images = row->format == CaptureFormat::ImageSequence;
  if (row->format == CaptureFormat::H264Aac) {
    args = {"-c:v", "libx264", "-preset", settings.preset.empty() ? encoderPresets[defaultEncoderPreset] : settings.preset,
            "-crf", std::to_string(settings.crf < 0 ? 18 : settings.crf), "-c:a", "aac", "-b:a", "192k"};
  } else if (row->format == CaptureFormat::Vp9Opus) {
    // Constant quality (-b:v 0) with row threads. The default, libvpx's fastest settings, is
    // about the speed of libx264 "veryfast" (its "good" deadline is 3 to 4 times slower at 1080p).
    const char* const* speed = vp9Speeds[presetIndex(settings.preset)];
    args = {"-c:v", "libvpx-vp9", "-crf", std::to_string(settings.crf < 0 ? 24 : settings.crf), "-b:v", "0",
            "-deadline", speed[0], "-cpu-used", speed[1], "-row-mt", "1", "-c:a", "libopus", "-b:a", "160k"};
  } else {
    args = {"-c:v", "png"};
  }
  args.insert(args.end(), {"-vf", videoFilter(images, outputWidth, outputHeight, settings.supersample)});
  if (images) {
    args.insert(args.end(), {"-pix_fmt", "rgb24", "-f", "image2"});
    return args;
  }
  args.insert(args.end(), colourTags.begin(), colourTags.end());
  if (row->fastStart) args.insert(args.end(), {"-movflags", "+faststart"});
  return args;
}
