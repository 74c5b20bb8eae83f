#pragma once
// Compares two RGB pictures of the same size: a pixel differs when any channel differs by more
// than `channelTolerance`; the pictures match while at most `maxDifferingFraction` of the
// pixels differ.
#include <cstdint>
#include <string>
#include <vector>

struct ImageComparison {
  bool match = false;
  std::int64_t differingPixels = 0;
  int largestChannelDifference = 0;
  std::string summary;  // for failure messages
};

ImageComparison compareImages(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual,
                              int width, int height, int channelTolerance, double maxDifferingFraction);
