#pragma once
// --watch: the shader files, caption pictures and show file of the data folder, polled a few
// times a second between frames. A changed shader file rebuilds every program that reads it; a
// changed picture is decoded and uploaded again; a changed show file puts its running order and
// tracks in force at once. What fails keeps its last good build, picture or show and is
// reported once per change, on standard error.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gfx/program_id.h"
#include "os/file_watch.h"

// What the watch does to the demo: demoWatchActions() for the viewer, a test's own otherwise.
struct WatchActions {
  // Builds the program again from its files; false, with the log, when it keeps its last build.
  std::function<bool(ProgramId id, std::string* log)> rebuild;
  // Decodes caption n (1..captionCount) from its file and uploads it; false, with the reason,
  // when it keeps its last picture.
  std::function<bool(int caption, std::string* reason)> reload;
  // Reads the show file and puts it in force; false, with the file's place and mistake, when
  // the show in force stays.
  std::function<bool(std::string* message)> reloadShow;
  // One report of one change (it may span lines).
  std::function<void(const std::string& text)> report;
};

// The rebuild and the reload on the current GL context; reports go to standard error.
WatchActions demoWatchActions();

// Every program's shader files (each once), then the caption pictures, then the show file,
// relative to the data folder.
std::vector<std::string> watchedFiles();

// One report for each changed file, after every program that reads it has been rebuilt (a file
// that no program reads and no caption is shows nothing).
void applyChanges(const std::vector<std::string>& changed, const WatchActions& actions);

inline constexpr std::chrono::milliseconds watchInterval{200};  // between two polls

class Watch {
 public:
  using Time = std::chrono::steady_clock::time_point;
  Watch(platform::FilePoll poll, WatchActions actions) : poll_(std::move(poll)), actions_(std::move(actions)) {}
  // At the first call, and then once watchInterval has passed since the last poll: polls the
  // files and applies their changes. Otherwise nothing (no file is touched). True when a file
  // had changed.
  bool pollWhenDue(Time now);

 private:
  platform::FilePoll poll_;
  WatchActions actions_;
  Time lastPoll_{};
  bool polled_ = false;
};
