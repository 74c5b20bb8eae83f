// Renders the ten caption pictures as 1920 x 1080 RGBA PNGs into a directory:
//   captions <output directory> [--font-dir DIR]
// Typeface: DejaVu Sans Bold (Debian package fonts-dejavu-core, free licence).
// The output depends only on the fonts and this program: runs reproduce the files byte for byte.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "font.h"
#include "layouts.h"

namespace {

const char* const defaultFontDir = "/usr/share/fonts/truetype/dejavu";

int usage() {
  std::fprintf(stderr, "usage: captions <output directory> [--font-dir DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outputDir;
  std::string fontDir = defaultFontDir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--font-dir") {
      if (i + 1 >= argc) return usage();
      fontDir = argv[++i];
    } else if (outputDir.empty()) {
      outputDir = arg;
    } else {
      return usage();
    }
  }
  if (outputDir.empty()) return usage();

  struct stat info {};
  if (stat(outputDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    std::fprintf(stderr, "captions: output directory %s does not exist\n", outputDir.c_str());
    return 1;
  }

  std::string error;
  Font font;
  if (!font.load(fontDir + "/DejaVuSans-Bold.ttf", &error)) {
    std::fprintf(stderr, "captions: %s (Debian package fonts-dejavu-core)\n", error.c_str());
    return 1;
  }

  for (const Caption& caption : captionTable()) {
    const std::string path = outputDir + "/" + caption.fileName;
    if (!renderCaption(caption, font).writePng(path, &error)) {
      std::fprintf(stderr, "captions: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
