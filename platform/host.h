#pragma once
// Where the program runs, as far as its frame loop cares: a desktop process, which loops until
// the demo ends, or a page in a browser, which calls one step per display refresh and shows
// the program's state around its canvas (packaging/web/).
namespace platform {

// One pass of a frame loop; false once the loop is over.
using FrameStep = bool (*)(void* context);
// A page's "play again" after the loop is over: readies the context for new steps; false leaves
// the loop over.
using PlayAgain = bool (*)(void* context);

// Calls step(context) until it returns false. The desktop: a plain loop, which returns then. The
// browser: each animation frame of the page calls it, and this returns at once; while the page
// waits for the viewer's first click or key (which lets it play sound) no step is taken; once a
// step returns false the page shows its end, and its "play again" calls again(context) and
// takes steps anew. `context` must outlive the loop.
void runFrameLoop(FrameStep step, PlayAgain again, void* context);

// True when the host asks for one still picture instead of the played demo (a browser page
// opened with a beat in its address); never on the desktop.
bool hostWantsStill();
// The still has been drawn and presented: a page says so (its state "still").
void stillDrawn();
// The beat of the frame just presented, which a page shows to its scripts.
void frameDrawn(double beat);

}  // namespace platform
