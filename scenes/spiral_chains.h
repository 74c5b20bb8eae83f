#pragma once
#include "scenes/scene_frame.h"

// Links per arm; depth runs 0 .. spiralChainLinks - 1.
inline constexpr int spiralChainLinks = 16;

// Draws the link at `depth` (0 = first link of an arm) on top of the frame stack's current
// transform, then the rest of the arm on top of this link's. x is the frame's phase. The stack is
// left as found; it holds at most one extra entry per link.
void drawSpiralChain(SceneFrame& frame, int depth, double x);
