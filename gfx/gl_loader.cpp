/*
 * Loads the GL functions through GLEW, accepting a missing GLX display.
 */
#include "gfx/gl_loader.h"

#include <GL/glew.h>

bool loadGlEntryPoints() {
  glewExperimental = GL_TRUE;
  const GLenum result = glewInit();
  return result == GLEW_OK || result == GLEW_ERROR_NO_GLX_DISPLAY;
}
