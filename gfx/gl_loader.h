#pragma once
// Resolves the GL entry points through GLEW for the context that is current.
// Returns false when GLEW reports a failure. Under an EGL context GLEW 2.2 reports
// GLEW_ERROR_NO_GLX_DISPLAY after loading every core entry point; that alone counts as success.
bool loadGlEntryPoints();
