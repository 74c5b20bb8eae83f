#include "app/capture_format.h"

#include <algorithm>
#include <cctype>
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

// RGB to 4:2:0 YUV with the BT.709 matrix at limited range (16-235, 16-240), done by this
// scale filter itself rather than by a conversion ffmpeg would insert with its own default
// (BT.601); and the tags that tell players so.
const std::vector<std::string> colourArguments = {
    "-vf", "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p", "-pix_fmt", "yuv420p",
    "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv",
};

}  // namespace

const char* const writtenCaptureFiles = ".mp4, .mkv, .mov (H.264 + AAC) or .webm (VP9 + Opus)";

CaptureFormat captureFormat(const std::string& outputPath) {
  const FormatRow* row = findRow(outputPath);
  return row ? row->format : CaptureFormat::Unsupported;
}

bool captureFormatWritten(CaptureFormat format) {
  return format == CaptureFormat::H264Aac || format == CaptureFormat::Vp9Opus;
}

std::vector<std::string> captureEncoders(CaptureFormat format) {
  switch (format) {
    case CaptureFormat::H264Aac: return {"libx264", "aac"};
    case CaptureFormat::Vp9Opus: return {"libvpx-vp9", "libopus"};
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

std::vector<std::string> captureOutputArguments(const std::string& outputPath) {
  const FormatRow* row = findRow(outputPath);
  std::vector<std::string> args;
  if (!row || !captureFormatWritten(row->format)) return args;
  if (row->format == CaptureFormat::H264Aac) {
    args = {"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-c:a", "aac", "-b:a", "192k"};
  } else if (row->format == CaptureFormat::Vp9Opus) {
    // Constant quality (-b:v 0) at libvpx's fastest settings with row threads: about the speed of
    // libx264 "veryfast" (its "good" deadline is 3 to 4 times slower at 1080p).
    args = {"-c:v", "libvpx-vp9", "-crf", "24", "-b:v", "0", "-deadline", "realtime", "-cpu-used", "8",
            "-row-mt", "1", "-c:a", "libopus", "-b:a", "160k"};
  }
  args.insert(args.end(), colourArguments.begin(), colourArguments.end());
  if (row->fastStart) args.insert(args.end(), {"-movflags", "+faststart"});
  return args;
}
