#pragma once
// One frame of the program, from the opening clears to the buffer swap. The frame is a pure
// function of the beat handed in; nothing is kept from one frame to the next.
#include "gfx/program_id.h"

// The frame at `beat`: the title count, beginFrame, then drawFrame.
void drawFrameAt(double beat);

// Clears whatever framebuffer is bound (after a complete frame, the window) with the frame's
// clear colour; binds sceneTarget, sets its viewport and clears it; depth test on, GL_LESS.
void beginFrame();

// Into the bound sceneTarget: the lighting uniforms of the Phong program, then the timeline entry of
// `beat` (its scene, its particle layer with the beat, its caption) and the pass chain with its
// final program; the show's tracks are read at the beat's row (beat x 8). Past the end posts the quit request instead: no caption, no passes, no swap.
void drawFrame(double beat);

// Copies sceneTarget into copyTarget with the ScreenQuad program, draws copyTarget to the window
// with `finalProgram` ("resolution" = the screen size, "time" = sectionTime as a float, and
// "lookMix" only while look.amount has keys), then glUseProgram(0) and the swap.
void runPassChain(ProgramId finalProgram, double sectionTime);
