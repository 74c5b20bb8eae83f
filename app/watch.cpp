/*
 * Polls the watched files and sends each changed one to whatever is built from it: the show, a
 * caption or the shader programs. The work goes through the callbacks in WatchActions, so the
 * sorting and the report texts do not depend on how a reload is done. A failed reload is reported
 * and the last good result stays in use. Watch::pollWhenDue drives it all and tells its caller
 * whether to draw again.
 */
#include "app/watch.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "gfx/caption_image.h"
#include "gfx/programs.h"
#include "show/globals.h"
#include "show/show_loading.h"

namespace {

// "1 program" or "n programs".
std::string programs(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " program" : " programs");
}

// Tries every program that uses the file, even after a failure, but quotes only the first log. If
// one of three fails, the report says "1 of 3 programs kept the last good build".
void applyShaderChange(const std::string& file, const std::vector<ProgramId>& ids, const WatchActions& actions) {
  std::size_t failed = 0;
  std::string firstLog;
  for (const ProgramId id : ids) {
    std::string log;
    if (actions.rebuild(id, &log)) continue;
    if (failed++ == 0) firstLog = log;
  }
  if (failed == 0) {
    actions.report("watch: " + file + ": " + programs(ids.size()) + " rebuilt");
  } else {
    actions.report("watch: " + file + ": " + std::to_string(failed) + " of " + programs(ids.size()) +
                   " kept the last good build:\n" + firstLog);
  }
}

void applyCaptionChange(const std::string& file, int caption, const WatchActions& actions) {
  std::string reason;
  if (actions.reload(caption, &reason)) {
    actions.report("watch: " + file + ": caption " + std::to_string(caption) + " reloaded");
  } else {
    actions.report("watch: " + reason + "; caption " + std::to_string(caption) + " keeps its last good picture");
  }
}

void applyShowChange(const WatchActions& actions) {
  std::string message;
  if (actions.reloadShow(&message)) {
    actions.report("watch: " + message);
  } else {
    actions.report("watch: " + message + "; the show keeps its last good file");
  }
}

}  // namespace

WatchActions demoWatchActions() {
  WatchActions actions;
  actions.rebuild = rebuildProgram;
  actions.reload = [](int caption, std::string* reason) {
    // Captions are numbered from 1 and their file names indexed from 0, so caption 1 reads
    // captionFiles[0]. The captions array is indexed by the number itself.
    const CaptionPixels picture = decodeCaptionPicture(captionFiles[caption - 1]);
    if (captions[static_cast<std::size_t>(caption)]->reload(picture)) return true;
    *reason = picture.error;
    return false;
  };
  actions.reloadShow = [](std::string* message) {
    // Read into a local object first, so a missing or refused file leaves the show in force
    // untouched.
    ShowFile show;
    switch (readShowFile(showFileName, &show, message)) {
      case ShowRead::Read:
        putShowInForce(show);
        *message = std::string(showFileName) + ": the show is in force (" + std::to_string(show.order.size()) +
                   " entries, " + std::to_string(tracksWithKeys(show.tracks)) + " tracks with keys)";
        return true;
      case ShowRead::Missing:
        *message = std::string(showFileName) + " is gone";
        return false;
      case ShowRead::Refused:
        // The message is left as readShowFile set it, and applyShowChange puts it in the report.
        return false;
    }
    return false;
  };
  actions.report = [](const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  };
  return actions;
}

std::vector<std::string> watchedFiles() {
  std::vector<std::string> files = programFiles();
  files.insert(files.end(), std::begin(captionFiles), std::end(captionFiles));
  files.push_back(showFileName);
  return files;
}

// A name is matched against the show file, then the captions, then the programs' sources; one that
// matches none is passed over without a report.
void applyChanges(const std::vector<std::string>& changed, const WatchActions& actions) {
  for (const std::string& file : changed) {
    const auto caption = std::find(std::begin(captionFiles), std::end(captionFiles), file);
    if (file == showFileName) {
      applyShowChange(actions);
    } else if (caption != std::end(captionFiles)) {
      applyCaptionChange(file, static_cast<int>(caption - std::begin(captionFiles)) + 1, actions);
    } else if (const std::vector<ProgramId> ids = programsUsing(file); !ids.empty()) {
      applyShaderChange(file, ids, actions);
    }
  }
}

bool Watch::pollWhenDue(Time now) {
  // The first call polls at once, because lastPoll_ holds no earlier poll to measure from.
  if (polled_ && now - lastPoll_ < watchInterval) return false;
  polled_ = true;
  lastPoll_ = now;
  const std::vector<std::string> changed = poll_.changed();
  applyChanges(changed, actions_);
  // True when a file changed, even if its reload failed, so a still may be redrawn with the same
  // picture.
  return !changed.empty();
}
