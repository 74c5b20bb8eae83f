#pragma once
// Shared by the files that stand in for the browser's GL entry points (webgl_*_web.cpp).
#include <GLES3/gl3.h>

#include "web/context_events.h"

namespace platform::webgl {

// `kept` (a struct with an `unsigned generation` field), made anew when it was noted at another
// count of losses and restores.
template <typename Kept>
Kept& forContext(Kept& kept) {
  const unsigned generation = web::contextGeneration();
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
void precompile(GLuint program);

}  // namespace platform::webgl
