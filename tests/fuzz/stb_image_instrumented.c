// A fuzzing build's caption decoder: Debian's stb_image header (the source of the libstb the
// program links, in its default configuration, every format on) compiled into the caption
// harness with the fuzzer's coverage and the sanitizers, so that its branches guide the inputs
// and its memory accesses are checked. The harness's definitions take the place of libstb's.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
