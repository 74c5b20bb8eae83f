#pragma once
// The capture's speed: the program (`program`, run in the current directory, which holds the
// data) captures the same frames with its encoder replaced by a copy to a file (render and
// read back only), the real ffmpeg encodes that file (encoder only), and both run together, at
// 1280x720 and 1920x1080; then a 3840x2160 60 fps segment and, when `whole`, the whole demo at
// 1280x720 30 fps. Wall time, frames a second and the CPU (user + system of every process) a
// frame and as a share of all cores, printed as a table. 0, or 1 without ffmpeg.
#include <string>

int measureCaptureSpeed(const std::string& program, bool whole);
