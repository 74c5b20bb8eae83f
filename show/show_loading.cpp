/*
 * Brings a show file from disk into force and saves edited tracks back to it. Loading and saving
 * share readText, and both parse the text before going on, so a file with a mistake is neither
 * played nor overwritten. Functions report through a ShowRead or bool with a message, and
 * loadShowAtStart turns a failure into the built-in running order.
 */
#include "show/show_loading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "os/files.h"

namespace {
constexpr long maxShowFileBytes = 16L << 20;  // a show file is a few kilobytes

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The whole file; Missing, or Refused with the reason.
ShowRead readText(const std::string& path, std::string& text, std::string* message) {
  // The pointer closes the file on every return below, and does nothing when opening failed.
  File file(platform::openFile(path.c_str(), "r"), std::fclose);
  if (!file) {
    // Missing leaves `message` untouched, so each caller words that case itself.
    if (errno == ENOENT) return ShowRead::Missing;
    *message = path + ": " + std::strerror(errno);
    return ShowRead::Refused;
  }
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    text.append(buffer, got);
    // Checked after each block, so an oversized file is given up at most one buffer past the
    // limit.
    if (static_cast<long>(text.size()) > maxShowFileBytes) {
      *message = path + ": larger than 16 MB, not a show file";
      return ShowRead::Refused;
    }
  }
  // fread returns 0 at the end and on an error alike; only ferror tells them apart.
  if (std::ferror(file.get())) {
    *message = path + ": " + std::strerror(errno);
    return ShowRead::Refused;
  }
  return ShowRead::Read;
}

}  // namespace

ShowRead readShowFile(const std::string& path, ShowFile* show, std::string* message) {
  std::string text;
  if (const ShowRead read = readText(path, text, message); read != ShowRead::Read) return read;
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

bool saveTracks(const std::string& path, const std::array<Track, trackCount>& tracks, std::string* message) {
  std::string text;
  const ShowRead read = readText(path, text, message);
  if (read == ShowRead::Missing) *message = path + ": no such file to write the keys into";
  if (read != ShowRead::Read) return false;
  ShowFile show;
  ShowFileError error;
  // The parsed show is not used: this checks that the text parses, which withTracks requires.
  if (!parseShowFile(text, &show, &error)) {
    *message = showFileMessage(path, error) + " (fix it, then save again)";
    return false;
  }
  const std::string written = withTracks(text, tracks);
  // In the same folder, so the rename need not cross file systems.
  const std::string beside = path + ".new";
  {
    // The inner block closes the file before the rename, which can fail on an open file on
    // Windows.
    File file(platform::openFile(beside.c_str(), "w"), std::fclose);
    // The flush brings out errors of buffered writes, such as a full disk, while the old file is
    // still in place.
    if (!file || std::fwrite(written.data(), 1, written.size(), file.get()) != written.size() ||
        std::fflush(file.get()) != 0) {
      *message = beside + ": " + std::strerror(errno);
      // Closed before the removal, and after the message is built, as closing may change errno.
      file.reset();
      std::remove(beside.c_str());
      return false;
    }
  }
  std::error_code failure;
  std::filesystem::rename(platform::pathFromUtf8(beside), platform::pathFromUtf8(path), failure);
  if (failure) {
    *message = path + ": " + failure.message();
    std::remove(beside.c_str());
    return false;
  }
  return true;
}

int tracksWithKeys(const std::array<Track, trackCount>& tracks) {
  int count = 0;
  for (const Track& track : tracks) count += track.empty() ? 0 : 1;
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
  // Reached for both Missing and Refused. A refused parse may leave `show` half filled, so it is
  // ignored and the tracks are emptied.
  useRunningOrder(builtInRunningOrder());
  showTracks.tracks = {};
}
