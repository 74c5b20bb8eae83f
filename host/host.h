#pragma once
// Where the program runs, as far as its loops care: a desktop process, which loops until the
// demo ends or the window is closed, or a page in a browser, which calls one step per display
// refresh and keeps its canvas after the program's main has returned (web/page.h is what
// the program and the page tell each other).
namespace platform {

// One pass of a loop; false once the loop is over.
using FrameStep = bool (*)(void* context);
// A page's "play again" after the loop is over: readies the context for new steps; false leaves
// the loop over.
using PlayAgain = bool (*)(void* context);

// A start taken in parts: one part; false once there is no more.
using StartPart = bool (*)(void* context);
// What follows the start, once its parts are done.
using Started = void (*)(void* context);

// Calls part(context) until it returns false, then started(context). The desktop: a plain loop,
// all before this returns. The browser: each part in a task of its own, so that the page stays
// responsive while the program starts (its thread is the page's), and this returns at once; the
// page is told the start goes on after main and, once started has returned, that it has ended
// (web/page.h). `context` must outlive the parts.
void startInParts(StartPart part, Started started, void* context);

// Calls step(context) until it returns false. The desktop: a plain loop, which returns then. The
// browser: each animation frame of the page calls it, and this returns at once; until the page
// says play (the viewer's first click, key or tap, which lets it play sound) no step is taken;
// once a step returns false the page is told the loop has ended, and its "play again" calls
// again(context) and takes steps anew. `context` must outlive the loop.
void runFrameLoop(FrameStep step, PlayAgain again, void* context);

// Keeps a still picture on show, drawn and presented before the call. The desktop: calls
// step(context) until it returns false (each step waits for the window's next message, so the
// process does not spin). The browser: returns at once; the page's canvas keeps the picture, and
// once a lost context has been given back an animation frame takes a step (which draws it anew).
void holdStill(FrameStep step, void* context);

// True where the GL builds each program's pipelines at its first draw, so that the first frames
// of each new scene, caption or final program would stall while the show plays (a browser's GPU
// process, which compiles a program anew for each vertex layout, blending and target it meets):
// the viewer then draws the show once before it starts. A desktop's driver builds programs when they are linked: false.
bool hostWantsWarmUp();

}  // namespace platform
