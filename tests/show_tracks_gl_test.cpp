// The tracks the frame reads, seen in its GL calls: a key on a light's, the camera's, the
// look's or the caption's track hands its value to the uniform it drives; a track that sets a
// uniform the shaders otherwise leave at 0 puts it back to 0 once its keys are gone, and from
// then on the frame's calls are those of a frame that no key ever touched.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/show_tracks.h"
#include "support/demo_harness.h"
#include "support/gl_recording.h"

namespace {

GlRecording recordBeat(double beat) {
  GlRecording recording;
  recording.start();
  renderBeat(beat);
  recording.stop();
  return recording;
}

// The values handed to `uniform` in the frame, each the floats of one setter call.
std::vector<std::vector<float>> valuesOf(const GlRecording& recording, const char* uniform) {
  std::vector<std::vector<float>> values;
  for (std::size_t n = 0; n + 1 < recording.commands.size(); ++n) {
    const GlCommand& lookup = recording.commands[n];
    if (lookup.op != GlOp::GetUniformLocation) continue;
    const char* name = reinterpret_cast<const char*>(recording.payload.data() + lookup.offset);
    if (std::string(name, strnlen(name, lookup.bytes)) != uniform) continue;
    const GlCommand& set = recording.commands[n + 1];
    if (set.op == GlOp::Uniform1f) values.push_back({set.f[0]});
    if (set.op == GlOp::Uniform4fv) {
      std::vector<float> four(4);
      std::memcpy(four.data(), recording.payload.data() + set.offset, sizeof(float) * 4);
      values.push_back(four);
    }
  }
  return values;
}

// The frame's uniform lookups and values, in order, with the count of every call: what a key
// could change (buffer names differ from frame to frame; the digest of a first frame is the
// GL trace test's).
std::vector<std::string> uniformCalls(const GlRecording& recording) {
  std::vector<std::string> calls = {std::to_string(recording.commands.size())};
  for (const GlCommand& c : recording.commands) {
    if (c.op != GlOp::GetUniformLocation && c.op != GlOp::Uniform1f && c.op != GlOp::Uniform2f &&
        c.op != GlOp::Uniform4fv && c.op != GlOp::UniformMatrix4fv && c.op != GlOp::Uniform1i) {
      continue;
    }
    std::ostringstream call;
    call << static_cast<int>(c.op);
    for (const float f : c.f) call << ' ' << f;
    for (std::uint32_t b = 0; b < c.bytes; ++b) call << ' ' << static_cast<int>(recording.payload[c.offset + b]);
    calls.push_back(call.str());
  }
  return calls;
}

struct Case {
  TrackId track;
  float key;        // one key at row 0: the track's value everywhere
  double beat;
  const char* uniform;
  std::vector<float> handed;  // the uniform's value with the key
  bool resets;      // a uniform only the track sets: put back to 0 once the keys are gone
};

const Case cases[] = {
    {TrackId::PointLightIntensity, 0.5f, 100.0, "lightDiff", {0.5f, 0.5f, 0.5f, 0.0f}, false},
    {TrackId::PointLightRed, 0.25f, 100.0, "lightAmb", {0.25f, 1.0f, 1.0f, 0.0f}, false},
    {TrackId::SpotLightCone, 20.0f, 100.0, "spotConeAngle", {20.0f}, false},
    {TrackId::SpotLightFalloff, 7.0f, 100.0, "spotAngAtten", {7.0f}, false},
    {TrackId::CameraEyeZ, 20.0f, 100.0, "camPos", {0.0f, 0.0f, 20.0f, 0.0f}, false},
    {TrackId::LookTime, 3.0f, 100.0, "time", {3.0f}, false},
    {TrackId::LookAmount, 0.25f, 100.0, "lookMix", {0.75f}, true},
    {TrackId::CaptionOpacity, 0.5f, 262.0, "captionFadeOut", {0.5f}, true},
};

TEST(ShowTracksGl, AKeyReachesItsUniformAndNoKeysGiveTheFrameBack) {
  startDemoOffscreen(160, 90);
  for (const Case& c : cases) {
    SCOPED_TRACE(trackTable[static_cast<std::size_t>(c.track)].name);
    const GlRecording untouched = recordBeat(c.beat);
    EXPECT_EQ(valuesOf(untouched, c.uniform).empty(), c.resets);

    showTracks[c.track].setKey({0, c.key, Interpolation::Linear});
    const GlRecording keyed = recordBeat(c.beat);
    const std::vector<std::vector<float>> handed = valuesOf(keyed, c.uniform);
    ASSERT_FALSE(handed.empty());
    EXPECT_EQ(handed.back(), c.handed);

    showTracks[c.track].deleteKey(0);
    const GlRecording reset = recordBeat(c.beat);
    if (c.resets) {
      EXPECT_EQ(valuesOf(reset, c.uniform), (std::vector<std::vector<float>>{{0.0f}}));
    }
    EXPECT_EQ(uniformCalls(recordBeat(c.beat)), uniformCalls(untouched));
  }
}

}  // namespace
