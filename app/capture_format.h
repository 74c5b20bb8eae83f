#pragma once
// The files a capture writes, chosen by the output name's extension (case-insensitive), and the
// ffmpeg encoders and output options of each. Every video is 4:2:0 YUV converted from the
// rendered RGB with the BT.709 matrix at limited range and tagged so (matrix, primaries,
// transfer, range), the way HD players read it.
#include <string>
#include <vector>

enum class CaptureFormat {
  Unsupported,    // any other extension, or none
  H264Aac,        // .mp4, .mkv, .mov
  Vp9Opus,        // .webm
  ImageSequence,  // .png
};

CaptureFormat captureFormat(const std::string& outputPath);
// False for Unsupported and ImageSequence: such a capture is refused before anything opens.
bool captureFormatWritten(CaptureFormat format);
// For messages: ".mp4, .mkv, .mov (H.264 + AAC) or .webm (VP9 + Opus)".
extern const char* const writtenCaptureFiles;

// The ffmpeg encoders the format needs, as `ffmpeg -encoders` names them: video, then sound.
std::vector<std::string> captureEncoders(CaptureFormat format);
// True when the output of `ffmpeg -encoders` lists the encoder by its exact name.
bool listsEncoder(const std::string& encoderList, const std::string& name);

// The output options of the format, between the inputs and the output name: codecs and their
// settings, the colour conversion and its tags, and for MP4 and MOV the index at the front of
// the file (fast start: a web player starts before the whole file has arrived).
std::vector<std::string> captureOutputArguments(const std::string& outputPath);
