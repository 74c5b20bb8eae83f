#pragma once
// The page's WebGL context as the browser's events tell it (the browser's build only): it may
// take the context away (a GPU reset, a phone switching apps, a driver update) and give it back
// empty. One listener hears both events, on the page's window in the capture phase, so that
// what it records is current before any listener of the canvas runs. The window's GL context
// and the WebGL stand-ins read it here.
namespace platform::web {

// Starts listening, once; later calls do nothing. Each loss is held for a restore (a loss whose
// default is not prevented is never restored).
void listenForContextEvents();

// How many times the context has been lost or restored so far: what is noted of GL state is
// true only for the count it was noted at.
unsigned contextGeneration();

// True from a loss until the restore that ends it is taken (takeContextRestore).
bool contextLostSeen();
// True once the browser has given the context back after the last loss, until it is taken.
bool contextRestoreWaiting();
// Takes a waiting restore: the context counts as lost no more.
void takeContextRestore();

}  // namespace platform::web
