#pragma once
// Process-wide objects, created once at start-up and never freed.
#include <cstdint>

#include "math/camera.h"
#include "platform/audio.h"

extern std::int32_t screenWidth;   // pixels; default 1920, set by --res
extern std::int32_t screenHeight;  // pixels; default 1080, set by --res

extern Camera* sceneCamera;
extern Light* pointLight;
extern Light* spotLight;
extern platform::AudioStream* musicStream;
