// flash_check: the demo's picture against the flash limits of WCAG 2.3.1; `--help` says how.
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture/capture_plan.h"
#include "os/process.h"
#include "show/music.h"
#include "tools/flash_check/flash_analysis.h"

namespace {

// The help, around the demo's length in beats (the default --end).
const char* const helpBeforeEnd =
    "usage: flash_check [options] PROGRAM   check what PROGRAM --capture - draws\n"
    "       flash_check [options] -         check raw frames on standard input, as\n"
    "                                       `demo --capture - --res W H --fps N` writes them\n"
    "  --res W H      size of the frames (default 160 90)\n"
    "  --fps N        frames a second, 1 to 240 (default 60: a flash between two frames of a\n"
    "                 lower rate can go unseen)\n"
    "  --start BEAT   first beat checked (default 0); with -, the --start of the capture\n"
    "  --end BEAT     check up to this beat, not including it (default: the end, ";
const char* const helpAfterEnd =
    ")\n"
    "  --help         print this help and exit (also -h)\n"
    "\n"
    "After WCAG 2.3.1: a general flash is a pair of opposing changes of relative luminance (from\n"
    "linearised sRGB) of at least 0.1 of the maximum, the darker state below 0.8; a red flash a\n"
    "pair of opposing changes of (R - G - B) x 320 of more than 20 involving a saturated red,\n"
    "R / (R + G + B) >= 0.8. A change runs between two turning points of a pixel's level and may\n"
    "take many frames; a slow fade is one change.\n"
    "Area: the whole screen, as Ofcom and ITU-R BT.1702 read it, not WCAG's sliding 10-degree\n"
    "field: the demo is shown full screen at any size and distance (a party's projector, a\n"
    "stream), so the pixels of that field are unknown, while a quarter of the screen is the\n"
    "same for every viewer. The screen makes a transition when pixels covering a quarter of it\n"
    "complete one in the same direction within 50 ms of each other; a moving edge is not one.\n"
    "Each counts only when it opposes the last: a change spreading in steps is one.\n"
    "Prints the most general and red flashes in any one second, and the beats of every second\n"
    "with more than 3. Exit code 0 within the limits, 1 past one, 2 when the frames cannot be\n"
    "read or an option is refused. PROGRAM's own messages go to standard error.\n";

// What parseOptions leaves when an option is absent: the whole demo at 160 x 90 and 60 fps. An
// empty `program` means that none was given, which is refused.
struct Options {
  int width = 160, height = 90;
  int fps = 60;
  double start = 0.0;
  double end = demoBeats;
  std::string program;  // "-": standard input
};

// Reads a whole decimal number and writes `value` only on success. strtol stops at the first
// character it cannot use, so "60x" leaves `rest` at the x and is refused, as is an empty text,
// where `rest` stays at the start. A number too large for long sets errno, which has to be cleared
// first.
bool readInt(const char* text, int low, int high, int* value) {
  char* rest = nullptr;
  errno = 0;
  const long v = std::strtol(text, &rest, 10);
  // The range is tested on the long, before the cast could cut it to an int.
  if (errno != 0 || rest == text || *rest != '\0' || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

bool readBeat(const char* text, double* value) {
  char* rest = nullptr;
  errno = 0;
  const double v = std::strtod(text, &rest);
  // Written as a negated range so that "nan", which strtod accepts, fails too: comparisons with it
  // are false.
  if (errno != 0 || rest == text || *rest != '\0' || !(v >= 0.0 && v <= demoBeats)) return false;
  *value = v;
  return true;
}

// 0 to run, 1 after --help, 2 when refused (the reason printed).
int parseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Checks that `n` more arguments follow before a branch reads them: with "--res 160" at the
    // end of the line, i + 2 equals argc and the option is refused.
    const auto value = [&](int n) {
      if (i + n < argc) return true;
      std::fprintf(stderr, "flash_check: %s needs %d value%s\n", arg.c_str(), n, n > 1 ? "s" : "");
      return false;
    };
    // Help ends the parsing at once, so arguments after it are not looked at, while a mistake
    // before it is still refused.
    if (arg == "-h" || arg == "--help") {
      std::printf("%s%d%s", helpBeforeEnd, demoBeats, helpAfterEnd);
      return 1;
    } else if (arg == "--res") {
      if (!value(2)) return 2;
      // `i` stays on the option here, so that the message can name both values; it moves past them
      // below.
      if (!readInt(argv[i + 1], 1, 8192, &options->width) || !readInt(argv[i + 2], 1, 8192, &options->height)) {
        std::fprintf(stderr, "flash_check: --res: '%s %s' is not a size (1 to 8192 pixels each)\n", argv[i + 1],
                     argv[i + 2]);
        return 2;
      }
      i += 2;
    } else if (arg == "--fps") {
      if (!value(1)) return 2;
      if (!readInt(argv[++i], 1, 240, &options->fps)) {
        std::fprintf(stderr, "flash_check: --fps: '%s' is not a whole number from 1 to 240\n", argv[i]);
        return 2;
      }
    } else if (arg == "--start" || arg == "--end") {
      if (!value(1)) return 2;
      if (!readBeat(argv[++i], arg == "--start" ? &options->start : &options->end)) {
        std::fprintf(stderr, "flash_check: %s: '%s' is not a beat from 0 to %d\n", arg.c_str(), argv[i],
                     demoBeats);
        return 2;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to come here and goes on as PROGRAM. The -5 in "--start -5" does
      // not come here either, since the branch of its option has already taken it as a value.
      std::fprintf(stderr, "flash_check: %s: unknown option (--help lists them)\n", arg.c_str());
      return 2;
    } else if (options->program.empty()) {
      options->program = arg;
    } else {
      std::fprintf(stderr, "flash_check: '%s': one PROGRAM or - only\n", arg.c_str());
      return 2;
    }
  }
  if (options->program.empty()) {
    std::fprintf(stderr, "flash_check: no PROGRAM or - given (--help says how)\n");
    return 2;
  }
  // Compared after the loop because the two options may come in either order or be left at their
  // defaults. Equal beats are refused too, as they leave nothing to check.
  if (options->end <= options->start) {
    std::fprintf(stderr, "flash_check: --end %g must lie after --start %g\n", options->end, options->start);
    return 2;
  }
  return 0;
}

// Returns a string of its own, so that two calls can stand in one printf.
std::string beatText(std::int64_t frame, int fps) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", captureBeat(frame, fps));
  return text;
}

// `last` belongs to the span, so the end is printed as the beat of the frame after it: frames 41
// to 100 read from the beat of 41 to that of 101.
void printOver(const char* kind, const std::vector<flash::FrameSpan>& spans, int fps) {
  for (const flash::FrameSpan& span : spans)
    std::printf("  %s: up to %g flashes in one second, beats %s to %s\n", kind,
                flash::flashesOf(span.mostTransitions), beatText(span.first, fps).c_str(),
                beatText(span.last + 1, fps).c_str());
}

}  // namespace

// Plans the frames, opens their source and runs checkFrames over it, then looks at how the source
// ended before a result is printed. A run cut short thus gives 2 rather than a false pass.
int main(int argc, char** argv) {
  Options options;
  if (const int parsed = parseOptions(argc, argv, &options)) return parsed == 1 ? 0 : 2;
  const CapturePlan plan = planCapture(options.start, options.fps, options.end);
  const std::size_t frameBytes = static_cast<std::size_t>(options.width) * options.height * 4;

  const bool fromInput = options.program == "-";
  platform::ProducingProcess program;
  if (!fromInput) {
    char start[40], end[40];
    // 17 significant digits are enough to bring a double back exactly, so PROGRAM can start from
    // the same beats as planCapture.
    std::snprintf(start, sizeof start, "%.17g", options.start);
    std::snprintf(end, sizeof end, "%.17g", options.end);
    const std::vector<std::string> arguments = {
        options.program, "--capture", "-", "--res", std::to_string(options.width),
        std::to_string(options.height), "--fps", std::to_string(options.fps), "--start", start, "--end", end};
    std::string error;
    if (!program.start(options.program, arguments, &error)) {
      std::fprintf(stderr, "flash_check: %s\n", error.c_str());
      return 2;
    }
  }
  bool partial = false;
  const auto next = [&](std::uint8_t* frame) {
    if (!fromInput) return program.read(frame, frameBytes);
    const std::size_t got = std::fread(frame, 1, frameBytes, stdin);
    // fread comes up short at the end of the input. A count of 0 is an end between frames; any
    // other count below frameBytes, 57600 for 160 x 90, means a frame was cut off.
    partial = got != 0 && got != frameBytes;
    return got == frameBytes;
  };
  std::int64_t frames = 0;
  const flash::FlashSummary summary =
      flash::checkFrames(options.width, options.height, options.fps, plan.firstFrame, next, &frames);
  if (!fromInput) {
    const int code = program.finish();
    // An exit code of 0 is not enough: the number of frames must match the plan as well, or the
    // summary would speak for other beats than those asked for.
    if (code != 0 || frames != plan.frameCount) {
      std::fprintf(stderr, "flash_check: %s ended with exit code %d after %" PRId64 " of %" PRId64 " frames\n",
                   options.program.c_str(), code, frames, plan.frameCount);
      return 2;
    }
  } else if (partial || frames == 0) {
    std::fprintf(stderr, "flash_check: standard input ended %s frame %" PRId64 " (%zu bytes a frame at %dx%d)\n",
                 partial ? "inside" : "before", plan.firstFrame + frames, frameBytes, options.width,
                 options.height);
    return 2;
  }

  std::printf("flash check: %dx%d, %d fps, beats %s to %s (%" PRId64 " frames), whole screen\n", options.width,
              options.height, options.fps, beatText(plan.firstFrame, options.fps).c_str(),
              beatText(plan.firstFrame + frames, options.fps).c_str(), frames);
  std::printf("at most %g general and %g red flashes in any one second\n", flash::flashesOf(summary.mostGeneral),
              flash::flashesOf(summary.mostRed));
  if (summary.generalOver.empty() && summary.redOver.empty()) {
    std::printf("within the limit of %d flashes a second\n", flash::flashesPerSecondLimit);
    return 0;
  }
  std::printf("past the limit of %d flashes a second:\n", flash::flashesPerSecondLimit);
  printOver("general", summary.generalOver, options.fps);
  printOver("red", summary.redOver, options.fps);
  return 1;
}
