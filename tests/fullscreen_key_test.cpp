// Alt+Enter toggles the window between fullscreen and windowed; Enter alone does nothing.
#include <gtest/gtest.h>

#include <string>

#include "show/app_window.h"
#include "window/window.h"

namespace {

TEST(FullscreenKey, AltEnterTogglesAndTheRecordFollows) {
  std::string error;
  ASSERT_TRUE(platform::initVideo(&error)) << error;
  AppWindow record;
  record.fullscreen = false;
  platform::WindowSpec spec;
  spec.title = "Demo";
  spec.width = 320;
  spec.height = 180;
  spec.fullscreen = false;
  spec.resizable = true;
  spec.proc = windowProc;
  // The record goes in by address, and the steps below read this same object back after each
  // message.
  spec.createParam = &record;
  platform::Window* window = platform::createWindow(spec, &error);
  ASSERT_NE(window, nullptr) << error;
  ASSERT_FALSE(platform::isFullscreen(window));

  // One hand-built key press serves all the steps, with only `alt` changing, so no real keyboard
  // input is needed.
  platform::Message key;
  key.kind = platform::MessageKind::KeyDown;
  key.window = window;
  key.key = platform::keyReturn;
  // Each step starts from the state the last one left, so the order matters: windowed, still
  // windowed, fullscreen, still fullscreen, windowed again.
  const struct {
    bool alt;
    bool fullscreen;  // afterwards
  } steps[] = {{false, false}, {true, true}, {false, true}, {true, false}};
  for (const auto& step : steps) {
    key.alt = step.alt;
    platform::dispatchMessage(key);
    // Window and record are compared separately, so a toggle that reaches just one of them fails.
    EXPECT_EQ(platform::isFullscreen(window), step.fullscreen) << "alt " << step.alt;
    EXPECT_EQ(record.fullscreen, step.fullscreen) << "alt " << step.alt;
  }
}

}  // namespace
