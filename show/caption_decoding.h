#pragma once
// The ten caption pictures decoded ahead of their upload, on two worker threads, while the
// start-up goes on with the music and the shaders. Decoding has no visible effect: a picture
// that cannot be decoded is reported by the "captions" step, at its place in the start-up.
#include <array>

#include "show/globals.h"
#include "gfx/caption_image.h"

// Starts decoding captionFiles (relative to the current directory). Once, at most.
void startCaptionDecoding();

// Caption n's picture (caption order, 0 to captionCount - 1): the one decoded ahead, waited for,
// or, when startCaptionDecoding never ran or it was taken before, decoded here (the file is read
// again: a GL context restored after a loss uploads the pictures anew).
CaptionPixels takeDecodedCaption(int n);
