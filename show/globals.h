#pragma once
// Process-wide objects, created once at start-up and never freed.
#include <array>
#include <cstdint>

#include "math/camera.h"
#include "sound/sound.h"

struct AppWindow;
struct RenderTarget;
class ScreenQuad;
class CaptionImage;

inline constexpr std::int32_t defaultScreenWidth = 1920;  // pixels
inline constexpr std::int32_t defaultScreenHeight = 1080;
extern std::int32_t screenWidth;   // pixels; defaultScreenWidth until --res sets it
extern std::int32_t screenHeight;  // pixels; defaultScreenHeight until --res sets it

// The camera's eye, target and up as built at start-up; the camera.* tracks take their place.
inline constexpr Vec3 cameraEye{0, 0, 10};
inline constexpr Vec3 cameraTarget{0, 0, 0};
inline constexpr Vec3 cameraUp{0, 1, 0};
extern Camera* sceneCamera;
extern Light* pointLight;
extern Light* spotLight;
extern platform::AudioStream* musicStream;

extern AppWindow* appWindow;
extern RenderTarget* sceneTarget;  // every scene, particle and caption is drawn here
extern RenderTarget* copyTarget;   // the copy that the final pass reads
extern ScreenQuad* screenQuad;
inline constexpr int captionCount = 10;
extern std::array<CaptionImage*, captionCount + 1> captions;  // captions[1..10]; [0] unused

// Caption files in load order; caption n is captionFiles[n - 1].
extern const char* const captionFiles[captionCount];
