#pragma once
// The start-up steps after the window and the music. The program, the frame capture, the tests
// and the benchmark share them.

// Binds the run's vertex array object, builds the eleven programs, loads the ten captions
// (relative to the current directory) and creates sceneTarget and copyTarget. Returns 0, or
// the exit code after the failure's box has been shown.
int loadGraphics();
// The steps of loadGraphics, in its order, for callers that time them one by one.
void createVertexArray();
int loadCaptions();         // 0, or exitCaption after the box; uploads in caption order
int createRenderTargets();  // 0, or exitRenderTarget after the box
// The fixed camera and the point and spot lights.
void createCameraAndLights();
void createScreenQuad();
