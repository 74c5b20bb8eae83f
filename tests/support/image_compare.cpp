/*
 * Takes the worst channel difference of each RGB pixel, counts the pixels where it exceeds the
 * tolerance, and accepts the image if that count stays within a fraction of all pixels.
 */
#include "support/image_compare.h"

#include <algorithm>
#include <cstdlib>

ImageComparison compareImages(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& actual,
                              int width, int height, int channelTolerance, double maxDifferingFraction) {
  ImageComparison result;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  // Both buffers must hold three bytes a pixel; otherwise the function returns before the loop can
  // index past an end.
  if (expected.size() != pixels * 3 || actual.size() != pixels * 3) {
    result.summary = "sizes differ";
    return result;
  }
  for (std::size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    // The bytes are promoted to int, so the subtraction can go negative and abs() gives the true
    // distance.
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(expected[p * 3 + c] - actual[p * 3 + c]));
    result.largestChannelDifference = std::max(result.largestChannelDifference, worst);
    if (worst > channelTolerance) ++result.differingPixels;
  }
  // Rounded down: a fraction of 0.001 on 64 x 64 pixels is 4.096 and allows 4; a fraction of 0
  // allows none.
  const auto allowed = static_cast<std::int64_t>(maxDifferingFraction * static_cast<double>(pixels));
  result.match = result.differingPixels <= allowed;
  result.summary = std::to_string(result.differingPixels) + " of " + std::to_string(pixels) +
                   " pixels differ by more than " + std::to_string(channelTolerance) + " (allowed " +
                   std::to_string(allowed) + "), largest channel difference " +
                   std::to_string(result.largestChannelDifference);
  return result;
}
