#include "show/show_loading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "os/files.h"

namespace {
constexpr long maxShowFileBytes = 16L << 20;  // a show file is a few kilobytes
}  // namespace

ShowRead readShowFile(const std::string& path, ShowFile* show, std::string* message) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::openFile(path.c_str(), "r"), std::fclose);
  if (!file) {
    if (errno == ENOENT) return ShowRead::Missing;
    *message = path + ": " + std::strerror(errno);
    return ShowRead::Refused;
  }
  std::string text;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    text.append(buffer, got);
    if (static_cast<long>(text.size()) > maxShowFileBytes) {
      *message = path + ": larger than 16 MB, not a show file";
      return ShowRead::Refused;
    }
  }
  if (std::ferror(file.get())) {
    *message = path + ": " + std::strerror(errno);
    return ShowRead::Refused;
  }
  ShowFileError error;
  if (!parseShowFile(text, show, &error)) {
    *message = showFileMessage(path, error);
    return ShowRead::Refused;
  }
  return ShowRead::Read;
}

void putShowInForce(const ShowFile& show) {
  useRunningOrder(show.order);
  showTracks.tracks = show.tracks;
}

int tracksWithKeys(const ShowFile& show) {
  int count = 0;
  for (const Track& track : show.tracks) count += track.empty() ? 0 : 1;
  return count;
}

void loadShowAtStart() {
  ShowFile show;
  std::string message;
  switch (readShowFile(showFileName, &show, &message)) {
    case ShowRead::Read:
      putShowInForce(show);
      return;
    case ShowRead::Missing:
      std::fprintf(stderr, "show: no %s in the data folder; playing the built-in running order\n", showFileName);
      break;
    case ShowRead::Refused:
      std::fprintf(stderr, "%s\nshow: playing the built-in running order\n", message.c_str());
      break;
  }
  useRunningOrder(builtInRunningOrder());
  showTracks.tracks = {};
}
