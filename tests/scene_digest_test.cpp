// Every float a scene or the particle layer hands the renderer, over its whole time range, as one
// digest per renderer: the same on every system and compiler. The scenes' sin, cos and pow come
// from the C library, which is not the same library on Linux and Windows; a digest that moves
// with the system shows where a picture would. (On Linux the GL call trace covers the same
// floats as uniforms; that recorder cannot run on Windows.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "scenes/scenes.h"
#include "support/scene_recording.h"

namespace {

// FNV-1a over the bit patterns of the floats.
struct Digest {
  std::uint64_t value = 14695981039346656037ull;
  void add(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      value ^= (bits >> (8 * i)) & 0xffu;
      value *= 1099511628211ull;
    }
  }
  void add(const Vec4& v) {
    add(v.x);
    add(v.y);
    add(v.z);
    add(v.w);
  }
};

std::string hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

TEST(SceneDigest, EveryRendererGivesTheSameFloatsOnEverySystem) {
  constexpr double step = 1.0 / 16;  // beats; the scenes' own clocks run in beats too
  const struct {
    const char* name;
    SceneFunction draw;
    double end;  // the renderer's time runs from 0 to here
    const char* digest;
  } cases[] = {
      {"intro", drawIntroScene, 32, "a12341f6aa6124a5"},
      {"spiral chains", drawSpiralChainsScene, 32, "f99eddcc4af69656"},
      {"city", drawCityScene, 64, "f840d44cff2cfe0d"},
      {"branching tree", drawBranchingTreeScene, 32, "49c167cc8231bb7e"},
      {"arc", drawArcScene, 32, "ae786a1fa77ab735"},
      {"cylinder field", drawCylinderFieldScene, 64, "d26fe9196711590e"},
      {"particle layer", drawParticleLayer, 304, "e1a5e12918fb1c3f"},
  };
  for (const auto& c : cases) {
    Digest digest;
    for (double t = 0; t < c.end; t += step) {
      const RecordedScene scene = recordScene(c.draw, t);
      for (const MeshInstance& instance : scene.instances) {
        for (float f : instance.model.m) digest.add(f);
        digest.add(instance.ambient);
        digest.add(instance.diffuse);
        digest.add(instance.specular);
      }
    }
    EXPECT_EQ(hex(digest.value), c.digest) << c.name;
  }
}

}  // namespace
