/*
 * Defines the program's shared objects, whose pointers are null until the start-up stages fill
 * them; the drawing and music code then uses them without a check.
 */
#include "show/globals.h"

std::int32_t screenWidth = defaultScreenWidth;
std::int32_t screenHeight = defaultScreenHeight;

Camera* sceneCamera = nullptr;
Light* pointLight = nullptr;
Light* spotLight = nullptr;
platform::AudioStream* musicStream = nullptr;

AppWindow* appWindow = nullptr;
RenderTarget* sceneTarget = nullptr;
RenderTarget* copyTarget = nullptr;
ScreenQuad* screenQuad = nullptr;
// One slot more than there are captions, so that a timeline entry's number indexes directly and 0
// can mean no caption.
std::array<CaptionImage*, captionCount + 1> captions = {};

const char* const captionFiles[captionCount] = {
    "Texts/txt-L1Normal255HGreetings To.png",
    "Texts/txt-L2Normal255HNightfen.png",
    "Texts/txt-L3Normal255HQuillmarch.png",
    "Texts/txt-L4Normal255HOtterslab.png",
    "Texts/txt-L5Normal255HAmber Vortex.png",
    "Texts/txt-L6Normal255HKettlebeam.png",
    "Texts/txt-L7Normal255HCreators.png",
    "Texts/txt-L8Normal255HDemo Name.png",
    "Texts/txt-L9Normal255HVelmoria.png",
    "Texts/txt-L10Normal255VSpecial Thanks.png",
};
