/*
 * Hands text to parseShowFile and checks either the ShowFile it fills, with its running order and
 * the keys of its tracks, or the line, column and message left in the ShowFileError. The accepted
 * and the rejected texts sit in two tables, and each row is parsed into a fresh ShowFile. Many
 * rows begin with a one-entry running order that covers the whole demo, so that the lines after it
 * decide the outcome. The last test goes the other way: withTracks writes keys into a text, which
 * is compared whole and then parsed again.
 */
#include "show/show_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "scenes/scenes.h"

namespace {

// Binary mode keeps the line ends as they are stored. A file that cannot be opened gives an empty
// string, which the parser rejects as having no 'entry' line.
std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string shippedFile() { return readText(std::string(DEMO_SOURCE_DIR) + "/data/show.txt"); }

// The shipped file is the built-in running order, entry by entry, and gives no track a key.
TEST(ShowFile, ShippedFileIsTheBuiltInRunningOrder) {
  ShowFile show;
  ShowFileError error;
  // Fatal, since the checks below mean nothing on a show that did not parse.
  ASSERT_TRUE(parseShowFile(shippedFile(), &show, &error)) << showFileMessage("show.txt", error);
  EXPECT_EQ(show.order, builtInRunningOrder());
  // The index ties the two together: show.tracks[i] belongs to the name in trackTable[i].
  for (std::size_t i = 0; i < trackCount; ++i) {
    EXPECT_TRUE(show.tracks[i].empty()) << trackTable[i].name;
  }
  // and it lists every track, so that a save puts keys under their own comment
  for (const TrackRow& row : trackTable) {
    // The newlines on both sides pin the whole line: a commented-out or indented track line, or a
    // longer name that starts with this one, does not count.
    EXPECT_NE(shippedFile().find(std::string("\ntrack ") + row.name + "\n"), std::string::npos) << row.name;
  }
}

// A running order of one entry from 0 to 304, then the line under test.
const std::string whole = "entry 0 304 city 0 yes - post_city 0\n";

struct Good {
  const char* lines;
  TrackId track;
  TrackKey key;  // the track's last key
};

// Besides a plain key, the rows cover trailing comments, indentation by spaces and tabs, an
// exponent (1e2 is 100), CRLF line ends, a blank line and the largest row 32 bits hold,
// 4294967295.
const Good goods[] = {
    {"track city.camera.tilt\nkey 0 0.5 step\n", TrackId::CityCameraTilt, {0, 0.5f, Interpolation::Step}},
    {"track light.point.red   # red only\n  key 8 -2 linear\nkey 16 1e2 smooth # then\n",
     TrackId::PointLightRed, {16, 100.0f, Interpolation::Smooth}},
    {"\n# a comment\r\ntrack look.time\r\n\tkey 4294967295 3 ramp\r\n", TrackId::LookTime,
     {4294967295u, 3.0f, Interpolation::Ramp}},
};

TEST(ShowFile, GoodLines) {
  for (const Good& g : goods) {
    SCOPED_TRACE(g.lines);
    ShowFile show;
    ShowFileError error;
    ASSERT_TRUE(parseShowFile(whole + g.lines, &show, &error)) << showFileMessage("show.txt", error);
    const Track& track = show.tracks[static_cast<std::size_t>(g.track)];
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(track.empty());
    EXPECT_EQ(track.keys.back().row, g.key.row);
    // Exact comparison works because 0.5, 100 and 3 have exact float values.
    EXPECT_EQ(track.keys.back().value, g.key.value);
    EXPECT_EQ(track.keys.back().interpolation, g.key.interpolation);
  }
}

TEST(ShowFile, EntryFields) {
  ShowFile show;
  ShowFileError error;
  // The entries meet at beat 10.5 and end at 10.5 + 293.5 = 304; a gap, an overlap or another end
  // would be rejected.
  ASSERT_TRUE(parseShowFile("entry 0 10.5 arc 2 no 9 post_end -1\n"
                            "entry 10.5 293.5 intro 0 yes - chromaticaberration 10.5\n",
                            &show, &error))
      << showFileMessage("show.txt", error);
  ASSERT_EQ(show.order.size(), 2u);
  // The look's start may lie before beat 0, here at -1. In the second entry the caption '-' is
  // stored as 0, a number the file itself cannot give, as captions run from 1 to 10.
  const RunningOrderEntry first = {0, 10.5, drawArcScene, 2, false, 9, ProgramId::PostEnd, -1};
  const RunningOrderEntry second = {10.5, 293.5, drawIntroScene, 0, true, 0, ProgramId::ChromaticAberration, 10.5};
  EXPECT_EQ(show.order[0], first);
  EXPECT_EQ(show.order[1], second);
}

struct Bad {
  std::string text;
  const char* message;  // "LINE:COLUMN: MESSAGE"
};

// Built at start-up from the running order string, which therefore has to be defined above it in
// this file. Lines and columns count from 1, and a missing word is reported one past the end of
// its line: "key 0 1" has 7 characters, so column 8. A running order that stops short is reported
// at the start field of its last entry.
const Bad bads[] = {
    {whole + "track city.camera.tilt\nkey 0 1 smoth\n",
     "3:9: expected an interpolation (step, linear, smooth, ramp), found 'smoth'"},
    {whole + "track city.camera.tilt\nkey 0 1\n",
     "3:8: expected an interpolation (step, linear, smooth, ramp), found the end of the line"},
    {whole + "track city.camera.tilt\nkey 0 1 step step\n", "3:14: unexpected 'step' at the end of the line"},
    {whole + "track city.camra.tilt\n",
     "2:7: unknown track 'city.camra.tilt' (docs/show_file.md lists the tracks)"},
    {whole + "track look.time\ntrack look.time\n", "3:7: track 'look.time' is listed already, on line 2"},
    {whole + "key 0 1 step\n", "2:1: a key needs a 'track' line above it"},
    {whole + "track look.time\nkey -1 1 step\n", "3:5: expected a row (a whole number, eight a beat), found '-1'"},
    {whole + "track look.time\nkey 1.5 1 step\n", "3:5: expected a row (a whole number, eight a beat), found '1.5'"},
    {whole + "track look.time\nkey 8 1 step\nkey 8 2 step\n", "4:5: rows must increase down a track: row 8 follows row 8"},
    {whole + "track look.time\nkey 8 nan step\n", "3:7: expected a value (a number), found 'nan'"},
    {whole + "track look.time\nkey 8 1e39 step\n", "3:7: the value '1e39' does not fit a 32-bit float"},
    {whole + "tracks look.time\n", "2:1: expected 'entry', 'track' or 'key', found 'tracks'"},
    {"entry 0 304 town 0 yes - post_city 0\n",
     "1:13: expected the scene (intro, spiral_chains, city, tree, arc, cylinder_field), found 'town'"},
    {"entry 0 304 city 0 maybe - post_city 0\n", "1:20: expected particles (yes or no), found 'maybe'"},
    {"entry 0 304 city 0 yes 11 post_city 0\n", "1:24: expected a caption (1 to 10, or - for none), found '11'"},
    {"entry 0 304 city 0 yes - post_town 0\n",
     "1:26: expected a look (post_intro, post_effect0, post_city, post_effect1, post_arc, "
     "post_cylinderfield, post_end, chromaticaberration), found 'post_town'"},
    {"entry 0 304 city 0 yes - post_city\n", "1:35: expected the look's start (a beat), found the end of the line"},
    {"entry 0 0 city 0 yes - post_city 0\n", "1:9: expected the length (beats, above 0), found '0'"},
    {"entry 0 x city 0 yes - post_city 0\n", "1:9: expected the length (beats, above 0), found 'x'"},
    // the running order: a start after 0, a gap, an overlap, past the end, short of the end, none
    {"entry 4 300 city 0 yes - post_city 0\n",
     "1:7: a gap: this entry starts at beat 4, the running order before it ends at beat 0"},
    {"entry 0 100 city 0 yes - post_city 0\nentry 101 203 city 0 yes - post_city 0\n",
     "2:7: a gap: this entry starts at beat 101, the running order before it ends at beat 100"},
    {"entry 0 100 city 0 yes - post_city 0\nentry 99.5 204.5 city 0 yes - post_city 0\n",
     "2:7: an overlap: this entry starts at beat 99.5, the running order before it ends at beat 100"},
    {"entry 0 100 city 0 yes - post_city 0\nentry 100 205 city 0 yes - post_city 0\n",
     "2:11: this entry ends at beat 305, past the end of the demo, beat 304"},
    {"entry 0 100 city 0 yes - post_city 0\n# the rest is missing\n",
     "1:7: the running order ends at beat 100; it must reach beat 304"},
    {"# nothing\ntrack look.time\n", "2:1: no running order: the file has no 'entry' line"},
    {"", "1:1: no running order: the file has no 'entry' line"},
};

TEST(ShowFile, BadLinesSayWhereAndWhat) {
  for (const Bad& b : bads) {
    SCOPED_TRACE(b.text);
    ShowFile show;
    ShowFileError error;
    ASSERT_FALSE(parseShowFile(b.text, &show, &error));
    // Joined into one string, so that a wrong line, column or wording fails and shows in full.
    EXPECT_EQ(std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.message, b.message);
  }
  ShowFileError error{42, 17, "expected an interpolation (step, linear, smooth, ramp), found 'smoth'"};
  EXPECT_EQ(showFileMessage("data/show.txt", error),
            "data/show.txt:42:17: expected an interpolation (step, linear, smooth, ramp), found 'smoth'");
}

// Writing keys back keeps every other line where it was, puts each track's keys under its
// track line, and adds a track the text does not list at the end; the result parses to the keys.
TEST(ShowFile, WithTracksKeepsTheRestOfTheText) {
  // The old key carries a trailing comment that goes with it, while the comment line below it must
  // stay.
  const std::string text = "# head\n" + whole +
                           "\n# tilt\ntrack city.camera.tilt\n  key 0 9 step   # old\n# after\n"
                           "track look.time\n";
  std::array<Track, trackCount> tracks;
  // Row 16 is set before row 8, yet the written text must list 8 first, since the parser wants
  // rising rows.
  tracks[static_cast<std::size_t>(TrackId::CityCameraTilt)].setKey({16, 0.25f, Interpolation::Smooth});
  tracks[static_cast<std::size_t>(TrackId::CityCameraTilt)].setKey({8, -1.5f, Interpolation::Linear});
  // Row 2432 is beat 304, the end of the demo, at eight rows a beat. The text does not list this
  // track, so its track line has to be added.
  tracks[static_cast<std::size_t>(TrackId::PointLightBlue)].setKey({2432, 0.1f, Interpolation::Ramp});
  const std::string written = withTracks(text, tracks);
  EXPECT_EQ(written, "# head\n" + whole +
                         "\n# tilt\ntrack city.camera.tilt\n  key 8 -1.5 linear\n  key 16 0.25 smooth\n"
                         "# after\ntrack look.time\ntrack light.point.blue\n  key 2432 0.1 ramp\n");
  ShowFile show;
  ShowFileError error;
  ASSERT_TRUE(parseShowFile(written, &show, &error)) << showFileMessage("show.txt", error);
  for (std::size_t i = 0; i < trackCount; ++i) {
    // Tracks without keys are compared too, so a key that lands under the wrong track fails. Equal
    // sizes are also what makes the indexing below valid.
    ASSERT_EQ(show.tracks[i].keys.size(), tracks[i].keys.size()) << trackTable[i].name;
    for (std::size_t k = 0; k < tracks[i].keys.size(); ++k) {
      EXPECT_EQ(show.tracks[i].keys[k].row, tracks[i].keys[k].row);
      // 0.1 has no exact float value, so this holds only if the written digits read back to the
      // same float.
      EXPECT_EQ(show.tracks[i].keys[k].value, tracks[i].keys[k].value);
      EXPECT_EQ(show.tracks[i].keys[k].interpolation, tracks[i].keys[k].interpolation);
    }
  }
}

}  // namespace
