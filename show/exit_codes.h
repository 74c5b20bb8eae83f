#pragma once
// The process's exit codes. A run that ends by its quit request returns 0; every failure code
// follows the box or the message that names it.
inline constexpr int exitWindow = 1;         // the window or its GL context
inline constexpr int exitData = 2;           // the data: no folder holds it, or "Failed to load music"
inline constexpr int exitCaption = 3;        // a caption picture that cannot be decoded
inline constexpr int exitRenderTarget = 4;   // a render target that cannot be created
inline constexpr int exitCapture = 5;        // ffmpeg missing or failing, or nothing to capture
inline constexpr int exitCommandLine = 10;   // a refused option or value
inline constexpr int exitInterrupted = 130;  // Ctrl+C or SIGTERM in a capture; the file holds what was drawn
