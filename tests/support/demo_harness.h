#pragma once
// The whole demo, offscreen: the start-up of the program on the test GL context at a small
// size, reading its data from the source tree's data/ folder, and whole frames rendered at
// chosen beats and read back.
#include <cstdint>
#include <string>
#include <vector>

// Once per process. Changes the current directory to the data folder.
void startDemoOffscreen(int width, int height);

struct RenderedFrame {
  bool presented = false;            // false past the end: the quit request, no swap
  std::vector<std::uint8_t> pixels;  // RGB, rows top first
};
RenderedFrame renderBeat(double beat);

// PNG helpers for golden images.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
bool readPng(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgb);
