#pragma once
// An offscreen GL 3.3 forward-compatible context for tests (SDL's offscreen video driver over
// EGL; no display needed). Created once per process and kept current; GLEW is initialised
// and one vertex array object is bound, as at the program's start-up.
namespace platform { struct Window; }

platform::Window* ensureGlContext(int width = 64, int height = 64);
