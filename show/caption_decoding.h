#pragma once
// The ten caption pictures decoded ahead of their upload, on two worker threads, while the
// start-up goes on with the music and the shaders. Decoding has no visible effect: a picture
// that cannot be decoded is reported by the "captions" step, at its place in the start-up.
#include <array>

#include "show/globals.h"
#include "gfx/caption_image.h"

// Starts decoding captionFiles (relative to the current directory). Once, at most.
void startCaptionDecoding();

// The pictures in caption order (caption n at [n - 1]): those decoded ahead, waited for, or,
// when startCaptionDecoding never ran or its pictures were taken before, decoded here (the
// files are read again: a GL context restored after a loss uploads them anew).
std::array<CaptionPixels, captionCount> takeDecodedCaptions();
// The same for caption n alone (caption order, 0 to captionCount - 1): the workers' picture,
// waited for, or, when they never ran or it was taken before, decoded here.
CaptionPixels takeDecodedCaption(int n);
