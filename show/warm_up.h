#pragma once
// The show drawn once before it starts, for a GL that builds its pipelines at their first draw
// (a browser's GPU process compiles each program anew for every vertex layout, blending and
// target it meets): without it the first frames of each new scene, caption or final program
// would stall while that happens.

// Draws the first beat of each distinct timeline entry (scene, particle layer, caption, final
// program) once, into a 4x4 corner of the render targets and the window, then clears the window
// to black. Nothing is presented and nothing is kept: the frames after it are as without it.
// Nothing at all while a program has not built.
void warmUpShow();
// warmUpShow one entry at a time, for a host whose thread is shared (a page): draws the next
// entry, true while there are more; the call that returns false ends as warmUpShow does. Between
// the parts the window's size reads as the corner's.
bool warmUpShowPart();
