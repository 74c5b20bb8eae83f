// A window's present observer: a later one takes its place for as long as it lives, then the one
// before it is given the window back.
#include <gtest/gtest.h>

#include "support/gl_context.h"
#include "window/window.h"

namespace {

struct Counter : platform::PresentObserver {
  int frames = 0;
  void framePresented() override { ++frames; }
};

TEST(PresentObserver, ALaterObserverGivesTheWindowBackToTheOneBefore) {
  platform::Window* window = ensureGlContext();
  Counter outer;
  Counter inner;
  {
    const platform::ObservedPresents observedByOuter(window, &outer);
    platform::swapBuffers(window);
    {
      const platform::ObservedPresents observedByInner(window, &inner);
      platform::swapBuffers(window);
    }
    platform::swapBuffers(window);
  }
  platform::swapBuffers(window);
  EXPECT_EQ(outer.frames, 2);
  EXPECT_EQ(inner.frames, 1);
  EXPECT_EQ(platform::presentObserver(window), nullptr);
}

}  // namespace
