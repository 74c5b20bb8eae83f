// A GL context given back empty after a loss, as a browser gives a page back its WebGL context:
// rebuildGlObjects makes the start-up's GL objects anew in it, and the frames are drawn as they
// were before the loss.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/programs.h"
#include "show/app_window.h"
#include "show/globals.h"
#include "show/startup.h"
#include "support/demo_harness.h"
#include "window/window.h"

namespace {

// A scene with its post-processing look, and a caption over the greetings.
const double beats[] = {48, 262};

std::vector<RenderedFrame> renderBeats() {
  std::vector<RenderedFrame> frames;
  for (double beat : beats) frames.push_back(renderBeat(beat));
  return frames;
}

TEST(ContextRestore, AnEmptyContextDrawsTheSameFramesOnceRebuilt) {
  startDemoOffscreen(320, 180);
  const std::vector<RenderedFrame> before = renderBeats();

  // A new context in the old one's place, sharing nothing: every object made before is gone.
  std::string error;
  ASSERT_TRUE(platform::createForwardCompatibleContext(appWindow->window, 3, 3, &error)) << error;
  ASSERT_EQ(glIsProgram(programHandle(ProgramId::Phong)), GL_FALSE);

  ASSERT_EQ(rebuildGlObjects(), 0);
  const std::vector<RenderedFrame> after = renderBeats();
  for (std::size_t k = 0; k < before.size(); ++k) {
    SCOPED_TRACE(beats[k]);
    ASSERT_TRUE(before[k].presented);
    ASSERT_TRUE(after[k].presented);
    EXPECT_TRUE(after[k].pixels == before[k].pixels) << "the frame differs from the one drawn before the loss";
  }
}

}  // namespace
