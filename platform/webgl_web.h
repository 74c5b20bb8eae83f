#pragma once
// Shared by the files that stand in for the browser's GL entry points (webgl_*_web.cpp).
#include <GLES3/gl3.h>

namespace platform::webgl {

// How many times the page's WebGL context has been lost or restored so far (the canvas's
// webglcontextlost and webglcontextrestored events, seen before any handler on the canvas
// itself). What a stand-in remembers of GL state is true only for the count it was noted at.
unsigned contextGeneration();

// `kept` (a struct with an `unsigned generation` field), made anew when it was noted at another
// count of losses and restores.
template <typename Kept>
Kept& forContext(Kept& kept) {
  const unsigned generation = contextGeneration();
  if (kept.generation != generation) {
    kept = Kept{};
    kept.generation = generation;
  }
  return kept;
}

// True for an attribute index the context has (GL_MAX_VERTEX_ATTRIBS); location -1 is not one.
bool attributeExists(GLuint index);

// What the uniform stand-ins note of a program: forgotten when it is linked (its uniforms are
// reset) or deleted; only a program whose last link succeeded can be current.
void programLinked(GLuint program, bool succeeded);
void programDeleted(GLuint program);

// Draws the linked program once into a small framebuffer of its own, so that the browser
// compiles it now rather than at its first draw in the show; every piece of GL state it touches
// is put back, and it leaves no GL error behind.
void warmUp(GLuint program);

}  // namespace platform::webgl
