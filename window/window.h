#pragma once
// One window with a GL context, a message queue, message boxes, the cursor, the title and a
// millisecond tick count. Built on SDL2, which nothing above the bottom floor names.
#include <cstdint>
#include <string>

#include "window/message.h"

namespace platform {

struct WindowSpec {
  const char* title = "";
  int width = 0;
  int height = 0;
  bool fullscreen = true;   // switch the display to width x height 32-bit; where that mode
                            // cannot be set, a borderless width x height window at (0, 0)
  bool resizable = false;   // a normal decorated, resizable window (with fullscreen false)
  WindowProc proc = nullptr;
  void* createParam = nullptr;
};

// Starts the video subsystem with the driver named by SDL_VIDEODRIVER, or else with a window
// system (X11, Wayland, Windows, Cocoa) only, never an offscreen or dummy driver: without a
// display it fails. False with a reason when there is no usable display; the reason of a
// window-system failure names DISPLAY and WAYLAND_DISPLAY as they are set.
bool initVideo(std::string* error);
// For offline rendering: initVideo may then fall back to every driver SDL has, offscreen
// included, and with no display named (DISPLAY, WAYLAND_DISPLAY) and no video driver chosen by
// the user (SDL_VIDEODRIVER) it takes the offscreen driver (EGL, no window system) rather than
// whatever else it would try. Call before initVideo.
void preferOffscreenVideoWithoutDisplay();
// Creates the window (hidden until showWindow). The proc receives Create and then Size
// before this returns. Null with a reason on failure.
Window* createWindow(const WindowSpec& spec, std::string* error);
void showWindow(Window* window);
void destroyWindow(Window* window);  // sends Destroy to the proc
void setUserData(Window* window, void* data);
void* userData(Window* window);
void setTitle(Window* window, const char* title);
void showCursor(bool visible);
void setFullscreen(Window* window, bool fullscreen);
bool isFullscreen(Window* window);

// GL contexts. A legacy (compatibility) context first; then, optionally, a versioned
// forward-compatible one that replaces it. False leaves the previous context current.
bool createLegacyContext(Window* window, std::string* error);
bool createForwardCompatibleContext(Window* window, int major, int minor, std::string* error);
bool setSwapInterval(int interval);  // false when the driver offers no control
// True while the window's GL context is lost, and until the ContextRestored message that gives
// it back has been taken: the GL objects made before are gone and nothing drawn is shown. A
// browser may take a page's context away (a GPU reset, a phone switching apps); a desktop
// context is never lost.
bool contextLost(Window* window);
// True while the browser has given a lost context back and the ContextRestored message that says
// so waits to be taken; a desktop's: never.
bool contextRestoreWaiting();
void swapBuffers(Window* window);

// Sees the frames a window presents: swapBuffers calls framePresented with the frame complete in
// the back buffer and the window's context current, right before the buffers are exchanged. The
// one place where a capture or a test reads what is shown.
class PresentObserver {
 public:
  virtual void framePresented() = 0;

 protected:
  ~PresentObserver() = default;
};
// The window's one observer; a later one takes its place, null removes it.
void setPresentObserver(Window* window, PresentObserver* observer);
// The window's observer, or null.
PresentObserver* presentObserver(Window* window);
// Observes `window` with `observer` for this object's life, then gives the window back to the
// observer it had before.
class ObservedPresents {
 public:
  ObservedPresents(Window* window, PresentObserver* observer) : window_(window), before_(presentObserver(window)) {
    setPresentObserver(window, observer);
  }
  ~ObservedPresents() { setPresentObserver(window_, before_); }
  ObservedPresents(const ObservedPresents&) = delete;
  ObservedPresents& operator=(const ObservedPresents&) = delete;

 private:
  Window* window_;
  PresentObserver* before_;
};

// Message queue. peekMessage never blocks and returns at most one message: the window
// system's first, then those the host posted (postHostMessage), then a posted quit.
bool peekMessage(Message& out);
// As peekMessage, but waits up to `timeoutMs` ms (a negative one: for ever) for a message, asleep
// meanwhile. False when none came in time, and at once when there is no window system to wait on.
bool waitMessage(Message& out, int timeoutMs);
void dispatchMessage(const Message& message);   // calls the window's proc
// A request of the host's own controls (a page's buttons and keys), queued for the window as
// if the window system had sent it: a KeyDown or a Seek. Dropped while there is no window.
void postHostMessage(const Message& message);
std::intptr_t defaultWindowProc(Window* window, const Message& message);  // Close destroys
void postQuitMessage(int exitCode);

// A modal error box with an OK button (no owner); the text also goes to standard error,
// since a box may be invisible or there may be no display at all.
void showMessageBox(const char* caption, const char* text);
// With false, showMessageBox writes to standard error only: for unattended runs where a box
// would wait for a click that never comes (the unit tests on Windows, whose boxes are real).
void setMessageBoxesShown(bool shown);

// Milliseconds since start-up, 32-bit, wrapping after about 49.7 days.
std::uint32_t tickCount();

// Restores the desktop's display mode and releases the video and audio devices. Registered
// with atexit and run on SIGINT/SIGTERM by initVideo; safe to call more than once.
void shutdown();

}  // namespace platform
