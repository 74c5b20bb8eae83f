// The help text: a line or more per row of the option table, then the keys.
#include "app/option_help.h"

#include <algorithm>
#include <string>

#include "app/option_table.h"

namespace {

constexpr std::size_t helpColumn = 20;  // where the help's texts start
constexpr std::size_t helpWidth = 100;  // the help's longest line

}  // namespace

std::string helpText() {
  std::string text =
      "usage: demo [options]   (--start=96 is --start 96; --res takes W and H as two arguments)\n"
      "The data (mzk.mp3, the shaders, Texts/) is read from the current directory, else from the\n"
      "program's folder or its data/ folder, else from the installed data folder.\n";
  const std::string indent(helpColumn, ' ');
  for (std::size_t n = 0; n < optionCount; ++n) {
    const Option& option = options[n];
    if (!option.inHelp) continue;
    std::string entry = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    // A name and value too long for the column put the help text on the line below.
    if (entry.size() + 2 > helpColumn) {
      entry += "\n" + indent;
    } else {
      entry.resize(helpColumn, ' ');
    }
    for (const char c : filled(option, option.help, true)) entry += c == '\n' ? "\n" + indent : std::string(1, c);
    // A line longer than helpWidth breaks at its last space that keeps it within.
    for (std::size_t start = 0; start < entry.size();) {
      std::size_t end = std::min(entry.find('\n', start), entry.size());
      if (end - start > helpWidth) {
        end = entry.rfind(' ', start + helpWidth);
        entry.replace(end, 1, "\n" + indent);
      }
      start = end + 1;
    }
    text += entry + "\n";
  }
  return text +
         "keys:\n"
         "  Escape        quit\n"
         "  Left / Up     seek forward 0.25 s / 2.5 s\n"
         "  Right / Down  seek back 0.25 s / 2.5 s\n"
         "  Space         pause / resume the picture and the music\n"
         "  Alt+Enter     fullscreen / windowed\n"
         "  Alt+F4        close the window\n";
}
