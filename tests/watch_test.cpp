// --watch: which programs a changed file rebuilds, one report per change, the poll of the files,
// and a failed rebuild keeping the last good program.
#include "app/watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gfx/programs.h"
#include "show/globals.h"
#include "show/show_file.h"
#include "support/gl_context.h"
#include "support/scratch_files.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Actions that record what the watch asks for; the rebuilds of `failing` and the reloads of
// `undecodable` fail.
struct Recorder {
  // The two sets are filled in by the test before the run; the three vectors are the results, in
  // call order and with repeats kept, so a program rebuilt twice would show.
  std::set<ProgramId> failing;
  std::set<int> undecodable;
  std::vector<ProgramId> rebuilt;
  std::vector<int> reloaded;
  std::vector<std::string> reports;

  // The lambdas hold this Recorder's address, so it must outlive the returned actions and must not
  // be moved while they are in use.
  WatchActions actions() {
    WatchActions a;
    a.rebuild = [this](ProgramId id, std::string* log) {
      // Noted before the verdict, so a failed rebuild is listed in `rebuilt` too.
      rebuilt.push_back(id);
      if (!failing.contains(id)) return true;
      *log = "LOG of program " + std::to_string(static_cast<int>(id));
      return false;
    };
    a.reload = [this](int caption, std::string* reason) {
      reloaded.push_back(caption);
      if (!undecodable.contains(caption)) return true;
      *reason = "REASON";
      return false;
    };
    a.report = [this](const std::string& text) { reports.push_back(text); };
    return a;
  }
};

// Compared as a vector, so the order counts as well as the set: it is the order in which the
// rebuilds are asked for. ScreenQuad comes first, which is why the report of ten failures carries
// the log of program 1.
const std::vector<ProgramId> quadPrograms = {
    ProgramId::ScreenQuad, ProgramId::ChromaticAberration, ProgramId::TextShader, ProgramId::PostIntro,
    ProgramId::PostEffect0, ProgramId::PostCity, ProgramId::PostEffect1, ProgramId::PostArc,
    ProgramId::PostCylinderField, ProgramId::PostEnd};

// No GL context and no files are needed here: applyChanges gets the changed names directly, and
// the Recorder answers in place of the real rebuilds and reloads.
TEST(Watch, ChangedFilesRebuildTheirProgramsWithOneReportEach) {
  struct Case {
    const char* name;
    std::vector<std::string> changed;
    std::set<ProgramId> failing;
    std::set<int> undecodable;
    std::vector<ProgramId> rebuilt;
    std::vector<int> reloaded;
    std::vector<std::string> reports;  // exact
  };
  // This path has to lead to caption 3, the number expected in `reloaded` and in the report texts.
  const std::string caption3 = "Texts/txt-L3Normal255HQuillmarch.png";
  const Case cases[] = {
      {"one look", {"post_end.frag"}, {}, {}, {ProgramId::PostEnd}, {}, {"watch: post_end.frag: 1 program rebuilt"}},
      {"the lit shader's vertex file", {"phong.vert"}, {}, {}, {ProgramId::Phong}, {}, {"watch: phong.vert: 1 program rebuilt"}},
      {"the quad's vertex file: every program but the lit one", {"screenquad.vert"}, {}, {}, quadPrograms, {},
       {"watch: screenquad.vert: 10 programs rebuilt"}},
      {"broken in every program: one report, the first log", {"screenquad.vert"},
       {quadPrograms.begin(), quadPrograms.end()}, {}, quadPrograms, {},
       {"watch: screenquad.vert: 10 of 10 programs kept the last good build:\nLOG of program 1"}},
      {"a broken look", {"post_city.frag"}, {ProgramId::PostCity}, {}, {ProgramId::PostCity}, {},
       {"watch: post_city.frag: 1 of 1 program kept the last good build:\nLOG of program 6"}},
      {"a caption picture", {caption3}, {}, {}, {}, {3}, {"watch: " + caption3 + ": caption 3 reloaded"}},
      {"an undecodable picture", {caption3}, {}, {3}, {}, {3}, {"watch: REASON; caption 3 keeps its last good picture"}},
      {"two files, two reports", {"post_arc.frag", caption3}, {}, {}, {ProgramId::PostArc}, {3},
       {"watch: post_arc.frag: 1 program rebuilt", "watch: " + caption3 + ": caption 3 reloaded"}},
      {"a file no program reads", {"notes.txt"}, {}, {}, {}, {}, {}},
      {"nothing changed", {}, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    recorder.failing = c.failing;
    recorder.undecodable = c.undecodable;
    applyChanges(c.changed, recorder.actions());
    EXPECT_EQ(recorder.rebuilt, c.rebuilt);
    EXPECT_EQ(recorder.reloaded, c.reloaded);
    EXPECT_EQ(recorder.reports, c.reports);
  }
}

TEST(Watch, WatchesEveryShaderFileOnceAndEveryCaption) {
  // The size and the counts work together: each expected name is found exactly once, and the total
  // of 2 + 11 shader files, the captions and the show file leaves no room for a stray one. Ten
  // programs share screenquad.vert, so listing files per program without removing repeats would
  // fail.
  const std::vector<std::string> files = watchedFiles();
  // phong.vert, screenquad.vert and 11 fragment files, the captions, the show file
  EXPECT_EQ(files.size(), 13u + captionCount + 1u);
  EXPECT_EQ(std::count(files.begin(), files.end(), std::string(showFileName)), 1);
  for (const ProgramRow& row : programTable) {
    for (const char* file : {row.vertexFile, row.fragmentFile}) EXPECT_EQ(std::count(files.begin(), files.end(), file), 1) << file;
  }
  for (const char* caption : captionFiles) EXPECT_EQ(std::count(files.begin(), files.end(), caption), 1) << caption;
}

TEST(Watch, PollReportsEachChangeOnce) {
  // A stamp is a time and a size. The poll reads this map through the lambda, so a step changes a
  // "file" by editing its entry, and an erased entry reads as a default FileStamp, the sign of a
  // missing file.
  std::map<std::string, platform::FileStamp> stamps = {{"a", {10, 5}}, {"b", {10, 5}}};
  platform::FilePoll poll({"a", "b"}, [&](const std::string& path) { return stamps.count(path) ? stamps[path] : platform::FileStamp{}; });
  const struct {
    const char* name;
    std::optional<std::pair<std::string, platform::FileStamp>> set;  // nullopt: no change to the files
    bool removeB;
    std::vector<std::string> changed;
  } steps[] = {
      {"nothing changed since the start", std::nullopt, false, {}},
      {"a saved", std::pair{std::string("a"), platform::FileStamp{11, 5}}, false, {"a"}},
      {"reported once", std::nullopt, false, {}},
      {"same time, other size", std::pair{std::string("a"), platform::FileStamp{11, 6}}, false, {"a"}},
      {"b removed", std::nullopt, true, {"b"}},
      {"still gone", std::nullopt, false, {}},
      {"b back", std::pair{std::string("b"), platform::FileStamp{12, 5}}, false, {"b"}},
  };
  // The steps build on one another, since the poll and the stamps live across them: "a" goes from
  // {10, 5} to {11, 5} to {11, 6}, and the last step can only bring b back because an earlier one
  // removed it. Reordering them changes what is expected.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.set) stamps[step.set->first] = step.set->second;
    if (step.removeB) stamps.erase("b");
    // Called once per step, because a call also takes the present stamps as the base for the next
    // comparison; a second call would return nothing.
    EXPECT_EQ(poll.changed(), step.changed);
  }
}

TEST(Watch, PollsAtMostOncePerInterval) {
  int reads = 0;
  Recorder recorder;
  // Each read returns a stamp not seen before, so a poll that really reads the file finds a
  // change. The recorder is declared earlier and therefore outlives the watch that holds its
  // actions.
  Watch watch(platform::FilePoll({"post_end.frag"}, [&](const std::string&) { return platform::FileStamp{++reads, 1}; }),
              recorder.actions());
  // Time is handed to pollWhenDue, so the test needs no sleeping and any starting point will do.
  const Watch::Time start{};
  // The first call polls at once, giving 2 reads. 150 ms later is too early, exactly one interval
  // later is due (3), 199 ms after that is again too early, and two intervals from the start is
  // due (4). This relies on watchInterval being longer than 199 ms.
  const struct {
    std::chrono::milliseconds at;
    int reads;  // after the step; the constructor read once
  } steps[] = {{std::chrono::milliseconds(0), 2}, {std::chrono::milliseconds(150), 2},
               {watchInterval, 3}, {watchInterval + std::chrono::milliseconds(199), 3}, {watchInterval * 2, 4}};
  for (const auto& step : steps) {
    watch.pollWhenDue(start + step.at);
    EXPECT_EQ(reads, step.reads) << step.at.count() << " ms";
  }
  // Four reads give three reports, as the constructor's read is only the base to compare with.
  EXPECT_EQ(recorder.reports.size(), 3u);  // every read saw a new stamp
}

// Passes nothing on to the fragment stage, so it links with a fragment shader that declares no
// inputs.
constexpr char quadVertex[] =
    "#version 330 core\n"
    "in vec4 vPosition;\n"
    "void main() { gl_Position = vPosition; }\n";
constexpr char flatFragment[] =
    "#version 330 core\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";
// The undeclared name doubles as a marker: the end of the last test looks for it in the log.
constexpr char brokenFragment[] =
    "#version 330 core\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = undeclaredThing; }\n";
// Valid on its own, so it compiles; the missing main only shows at the link, which gives a failure
// distinct from a compile error.
constexpr char fragmentWithoutMain[] =
    "#version 330 core\n"
    "out vec4 fragColor;\n"
    "void shade() { fragColor = vec4(1.0); }\n";

TEST(Watch, AFailedRebuildKeepsTheLastGoodProgram) {
  ensureGlContext();
  const std::filesystem::path before = std::filesystem::current_path();
  writeScratchFile("screenquad.vert", quadVertex);
  // The program's files are opened by bare name, so the current directory decides which shaders
  // are built. The file written just above also ensures that the scratch folder exists. The
  // directory belongs to the whole process, hence the return to `before` at the end.
  std::filesystem::current_path(std::filesystem::path(scratchPath("screenquad.vert")).parent_path());
  // Starts from no program, matching `last` = 0 below, so the first build has nothing to replace.
  setProgramHandle(ProgramId::PostEnd, 0);
  // A good build must come first: the failing steps check that the handle still names a live
  // program. The mended steps show that a failure does not block a later rebuild.
  const struct {
    const char* name;
    std::optional<std::string> fragment;  // nullopt: no file
    bool rebuilt;
    const char* inLog;
  } steps[] = {
      {"first build", flatFragment, true, ""},
      {"syntax error", brokenFragment, false, "post_end.frag: does not compile:\n"},
      {"mended", flatFragment, true, ""},
      {"removed", std::nullopt, false, "post_end.frag: cannot be opened"},
      {"does not link", fragmentWithoutMain, false, "screenquad.vert and post_end.frag: do not link:\n"},
      {"emptied", std::string(), false, "post_end.frag: is empty"},
      {"mended again", flatFragment, true, ""},
  };
  GLuint last = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Done before each step so that a step without a fragment really has no file; on the first
    // step there may be nothing to remove, which is not an error. An empty string differs from
    // nullopt: it writes a file of zero bytes.
    std::filesystem::remove("post_end.frag");
    if (step.fragment) writeScratchFile("post_end.frag", *step.fragment);
    std::string log;
    CaptureStdout();
    CaptureStderr();
    const bool rebuilt = rebuildProgram(ProgramId::PostEnd, &log);
    const std::string out = GetCapturedStdout() + GetCapturedStderr();
    EXPECT_EQ(out, "");  // the watch's own report is the only word
    EXPECT_EQ(rebuilt, step.rebuilt);
    const GLuint now = programHandle(ProgramId::PostEnd);
    if (step.rebuilt) {
      // The names differ only if the new program is created while the old one still exists, since
      // GL may hand out a deleted name again.
      EXPECT_NE(now, last);
      EXPECT_TRUE(glIsProgram(now));
      if (last != 0) {
        // Holds only if the old program is not current: GL merely marks a program in use for
        // deletion, and glIsProgram stays true for it.
        EXPECT_FALSE(glIsProgram(last));  // the replaced one is deleted
      }
      last = now;
    } else {
      EXPECT_EQ(now, last);
      EXPECT_TRUE(glIsProgram(now));
      // Searching backwards from position 0 can match only there, so this asks that the log begin
      // with the text; the driver's own wording may follow.
      EXPECT_EQ(log.rfind(step.inLog, 0), 0u) << log;
    }
  }
  writeScratchFile("post_end.frag", brokenFragment);
  std::string log;
  EXPECT_FALSE(rebuildProgram(ProgramId::PostEnd, &log));
  EXPECT_NE(log.find("undeclaredThing"), std::string::npos) << log;  // the compiler's own log
  std::filesystem::current_path(before);
}

}  // namespace
