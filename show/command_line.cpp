/*
 * Prints beats to six significant digits, so 123.4567 reads 123.457.
 */
#include "show/command_line.h"

#include <cstdio>

std::string beatText(double beat) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", beat);
  return text;
}
