/*
 * Turns the show text into a running order and tracks, or into the place and wording of the first
 * mistake, and writes changed keys back into such a text. parseShowFile hands each line from
 * forEachLine to a Parser, which carries state from line to line: the current track, the lines
 * where tracks were listed and the last entry. Its finish then checks what shows only after the
 * last line. withTracks goes through the text with the same splitLine and forEachLine, so reading
 * and writing agree on what a line and a word are.
 */
#include "show/show_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <limits>
#include <vector>

#include "show/music.h"

namespace {

struct Token {
  // A view into the text being parsed, not a copy: a token must not outlive that text.
  std::string_view text;
  int column = 0;  // from 1
};

// The words of one line, up to a '#' (the rest is a comment); `endColumn` is where the line's
// words end, for a word that is missing.
struct Line {
  std::vector<Token> tokens;
  int endColumn = 1;
};

Line splitLine(std::string_view line) {
  Line out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '#') break;
    // Counting '\r' as a blank lets a file with "\r\n" line ends parse like one with "\n".
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    std::size_t end = i;
    // A '#' ends a word even with no blank before it: "linear#soft" gives the word "linear".
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
           line[end] != '#') {
      ++end;
    }
    // In "key 8" the word "key" has column 1 and "8" has column 5; endColumn ends as 6, where a
    // missing value would be reported.
    out.tokens.push_back({line.substr(i, end - i), static_cast<int>(i) + 1});
    out.endColumn = static_cast<int>(end) + 1;
    i = end;
  }
  return out;
}

std::string quoted(std::string_view text) {
  // A word longer than a line of a terminal is cut: the message stays one line.
  constexpr std::size_t shown = 40;
  std::string out = "'";
  out.append(text.substr(0, shown));
  if (text.size() > shown) out += "...";
  return out + "'";
}

// The shortest "%g" text of `value` that reads back as it: without an exponent where one of up
// to `maxDigits` digits does ("100", not "1e+02"), else with one. The program keeps the C
// locale's decimal point.
template <typename ReadsBack>
std::string shortestText(double value, int maxDigits, ReadsBack readsBack) {
  // Room enough for 17 digits with sign, point, leading zeros or exponent, and the closing null.
  char text[40];
  std::string withExponent;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (!readsBack(text)) continue;
    // For 100, one and two digits both give "1e+02", which reads back but has an exponent; three
    // digits give "100", which is returned.
    if (std::strchr(text, 'e') == nullptr) return text;
    // Only the first text with an exponent is kept, as later ones have at least as many digits. It
    // is the result when no plain form turns up, as for 1e+20.
    if (withExponent.empty()) withExponent = text;
  }
  return withExponent;
}

// 17 significant digits are enough to bring back any finite double exactly.
std::string numberText(double value) {
  return shortestText(value, 17, [value](const char* text) { return std::strtod(text, nullptr) == value; });
}

// Nine digits are enough for a float. Comparing as float matters: 0.1f is written "0.1", where the
// double path would need "0.10000000149011612".
std::string floatText(float value) {
  return shortestText(value, 9, [value](const char* text) { return std::strtof(text, nullptr) == value; });
}

// A decimal number, as "12", "-0.5", "1e2": digits, a sign, a point and an exponent only (no
// hexadecimal, no inf or nan), all of the text, finite.
bool parseNumber(std::string_view text, double* value) {
  // The character check comes first because strtod by itself also accepts leading blanks,
  // hexadecimal, "inf" and "nan".
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
  // strtod needs a closing null, which a view into the middle of a line does not have.
  const std::string copy(text);
  char* end = nullptr;
  *value = std::strtod(copy.c_str(), &end);
  // The end test refuses text that strtod reads only in part, such as "1-2" or "1e"; isfinite
  // refuses "1e999", which overflows to infinity. `*value` has been written even when the result
  // is false.
  return end == copy.c_str() + copy.size() && std::isfinite(*value);
}

// Reads one file from top to bottom, one call of line() per line, then finish(). Both return false
// once `error` is filled, and the caller must stop there. 'entry' and 'track' lines may be mixed,
// since an entry leaves the current track as it is.
class Parser {
 public:
  Parser(ShowFile* show, ShowFileError* error) : show_(show), error_(error) {}

  bool line(std::string_view text, int number) {
    // Set before anything can fail, because fail() takes the line number from here.
    number_ = number;
    line_ = splitLine(text);
    next_ = 0;
    if (line_.tokens.empty()) return true;
    const std::string_view word = line_.tokens[0].text;
    next_ = 1;
    bool ok = false;
    if (word == "entry") {
      ok = entry();
    } else if (word == "track") {
      ok = track();
    } else if (word == "key") {
      ok = key();
    } else {
      return fail(line_.tokens[0].column, "expected 'entry', 'track' or 'key', found " + quoted(word));
    }
    if (!ok) return false;
    // The handlers take just the words they need, so a word left over is a mistake. The entry,
    // track or key has been stored by then, one reason `show` can't be used after a failure.
    if (next_ < line_.tokens.size()) {
      const Token& extra = line_.tokens[next_];
      return fail(extra.column, "unexpected " + quoted(extra.text) + " at the end of the line");
    }
    return true;
  }

  // entry() has already refused gaps, overlaps and an end past demoBeats, so what remains to check
  // is that there is an entry and that the last one reaches the end.
  bool finish(int lastLine) {
    if (show_->order.empty()) {
      number_ = lastLine;
      return fail(1, "no running order: the file has no 'entry' line");
    }
    const RunningOrderEntry& last = show_->order.back();
    const double end = last.firstBeat + last.length;
    if (end < demoBeats) {
      // Points at the last entry, the one that ends too early, and not at the last line of the
      // file.
      number_ = lastEntryLine_;
      return fail(lastEntryColumn_, "the running order ends at beat " + numberText(end) +
                                        "; it must reach beat " + numberText(demoBeats));
    }
    return true;
  }

 private:
  // Returns false so that a caller can report and leave in one statement.
  bool fail(int column, std::string message) {
    error_->line = number_;
    error_->column = column;
    error_->message = std::move(message);
    return false;
  }

  // The next word, or false with "expected WHAT, found the end of the line".
  bool take(const char* what, Token* token) {
    if (next_ >= line_.tokens.size()) {
      return fail(line_.endColumn, std::string("expected ") + what + ", found the end of the line");
    }
    *token = line_.tokens[next_++];
    return true;
  }

  // Hands back the token as well as the value, so that a later check, such as the length's, can
  // still point at the word's column.
  bool number(const char* what, double* value, Token* token) {
    if (!take(what, token)) return false;
    if (!parseNumber(token->text, value)) {
      return fail(token->column, std::string("expected ") + what + ", found " + quoted(token->text));
    }
    return true;
  }

  bool entry() {
    RunningOrderEntry e;
    Token first, length, scene, sceneFrom, particles, caption, look, lookFrom;
    if (!number("the first beat (a number)", &e.firstBeat, &first)) return false;
    if (!number("the length (beats, above 0)", &e.length, &length)) return false;
    if (!(e.length > 0)) {
      return fail(length.column, "expected the length (beats, above 0), found " + quoted(length.text));
    }
    if (!take("the scene (intro, spiral_chains, city, tree, arc, cylinder_field)", &scene)) return false;
    bool known = false;
    for (const SceneName& name : sceneNames) {
      if (scene.text == name.name) {
        e.scene = name.scene;
        known = true;
      }
    }
    if (!known) {
      return fail(scene.column, "expected the scene (intro, spiral_chains, city, tree, arc, "
                                "cylinder_field), found " + quoted(scene.text));
    }
    if (!number("the scene's start (a beat)", &e.sceneFrom, &sceneFrom)) return false;
    if (!take("particles (yes or no)", &particles)) return false;
    if (particles.text != "yes" && particles.text != "no") {
      return fail(particles.column, "expected particles (yes or no), found " + quoted(particles.text));
    }
    e.particles = particles.text == "yes";
    if (!take("a caption (1 to 10, or - for none)", &caption)) return false;
    if (!captionNumber(caption.text, &e.caption)) {
      return fail(caption.column, "expected a caption (1 to 10, or - for none), found " + quoted(caption.text));
    }
    const char* looks = "a look (post_intro, post_effect0, post_city, post_effect1, post_arc, "
                        "post_cylinderfield, post_end, chromaticaberration)";
    if (!take(looks, &look)) return false;
    known = false;
    for (const LookName& name : lookNames) {
      if (look.text == name.name) {
        e.look = name.look;
        known = true;
      }
    }
    if (!known) return fail(look.column, std::string("expected ") + looks + ", found " + quoted(look.text));
    if (!number("the look's start (a beat)", &e.lookFrom, &lookFrom)) return false;

    // Each entry starts where the one before it ends: the first at 0, the last ends at 304.
    const double expected =
        show_->order.empty() ? 0.0 : show_->order.back().firstBeat + show_->order.back().length;
    // The comparison is exact, without tolerance: after an entry from 0 with length 8 the next
    // must start at 8, so 8.5 is a gap and 7.5 an overlap. numberText gives enough digits to show
    // even the smallest difference.
    if (e.firstBeat > expected) {
      return fail(first.column, "a gap: this entry starts at beat " + numberText(e.firstBeat) +
                                    ", the running order before it ends at beat " + numberText(expected));
    }
    if (e.firstBeat < expected) {
      return fail(first.column, "an overlap: this entry starts at beat " + numberText(e.firstBeat) +
                                    ", the running order before it ends at beat " + numberText(expected));
    }
    // Ending exactly at demoBeats passes, and finish() requires it of the last entry.
    if (e.firstBeat + e.length > demoBeats) {
      return fail(length.column, "this entry ends at beat " + numberText(e.firstBeat + e.length) +
                                     ", past the end of the demo, beat " + numberText(demoBeats));
    }
    // Added only after its own checks, so the next entry's expected start is computed from an
    // accepted one.
    show_->order.push_back(e);
    lastEntryLine_ = number_;
    lastEntryColumn_ = first.column;
    return true;
  }

  // "-" is stored as 0, the value for no caption; a written "0" is refused by the range check.
  static bool captionNumber(std::string_view text, int* caption) {
    if (text == "-") {
      *caption = 0;
      return true;
    }
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "3x" is caught by the pointer test
    // and a number too large for int by the error code.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    if (value < 1 || value > 10) return false;
    *caption = value;
    return true;
  }

  bool track() {
    Token name;
    if (!take("a track's name", &name)) return false;
    TrackId id;
    // The length goes along because the name is a view with no closing null.
    if (!trackIdNamed(name.text.data(), name.text.size(), &id)) {
      return fail(name.column, "unknown track " + quoted(name.text) + " (docs/show_file.md lists the tracks)");
    }
    const std::size_t index = static_cast<std::size_t>(id);
    // 0 means not listed yet, which works because lines are numbered from 1.
    if (trackLine_[index] != 0) {
      return fail(name.column, "track " + quoted(name.text) + " is listed already, on line " +
                                   std::to_string(trackLine_[index]));
    }
    trackLine_[index] = number_;
    // Points into the fixed array of `show_`, so it stays valid while keys are added, as long as
    // the ShowFile itself stays in place.
    current_ = &show_->tracks[index];
    return true;
  }

  bool key() {
    if (current_ == nullptr) return fail(line_.tokens[0].column, "a key needs a 'track' line above it");
    Token row, value, interpolation;
    if (!take("a row (a whole number, eight a beat)", &row)) return false;
    std::uint32_t r = 0;
    // Reading into an unsigned 32-bit number refuses "-1", "8.5" and anything above 4294967295.
    const auto parsed = std::from_chars(row.text.data(), row.text.data() + row.text.size(), r);
    if (parsed.ec != std::errc() || parsed.ptr != row.text.data() + row.text.size()) {
      return fail(row.column, "expected a row (a whole number, eight a beat), found " + quoted(row.text));
    }
    // Strictly increasing: after row 16, both 16 and 8 are refused and 17 passes. Each track's
    // keys are therefore sorted, with no row twice.
    if (!current_->empty() && r <= current_->keys.back().row) {
      return fail(row.column, "rows must increase down a track: row " + std::to_string(r) +
                                  " follows row " + std::to_string(current_->keys.back().row));
    }
    double v = 0;
    if (!number("a value (a number)", &v, &value)) return false;
    // Checked while still a double, since converting a value outside float's range is undefined.
    // "1e39" is a valid double but stops here.
    if (std::fabs(v) > std::numeric_limits<float>::max()) {
      return fail(value.column, "the value " + quoted(value.text) + " does not fit a 32-bit float");
    }
    const char* interpolations = "an interpolation (step, linear, smooth, ramp)";
    if (!take(interpolations, &interpolation)) return false;
    // These words must match interpolationName, or a saved file would not parse again.
    static constexpr std::pair<std::string_view, Interpolation> names[] = {
        {"step", Interpolation::Step},
        {"linear", Interpolation::Linear},
        {"smooth", Interpolation::Smooth},
        {"ramp", Interpolation::Ramp},
    };
    for (const auto& [name, kind] : names) {
      if (interpolation.text == name) {
        current_->keys.push_back({r, static_cast<float>(v), kind});
        return true;
      }
    }
    return fail(interpolation.column,
                std::string("expected ") + interpolations + ", found " + quoted(interpolation.text));
  }

  ShowFile* show_;
  ShowFileError* error_;
  int number_ = 0;
  Line line_;
  std::size_t next_ = 0;
  // Null until the first 'track' line; key() refuses to run before that.
  Track* current_ = nullptr;
  std::array<int, trackCount> trackLine_ = {};
  int lastEntryLine_ = 0;
  int lastEntryColumn_ = 1;
};

// Calls `each(line, number)` for every line of the text, numbered from 1, without its '\n'.
template <typename Each>
int forEachLine(std::string_view text, Each each) {
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (!each(text.substr(start, end - start), ++number)) return -1;
    start = end + 1;
  }
  return number;
}

// The reverse of the table in key(). A new interpolation needs a case here too, or it would be
// written as "step".
const char* interpolationName(Interpolation interpolation) {
  switch (interpolation) {
    case Interpolation::Step:
      return "step";
    case Interpolation::Linear:
      return "linear";
    case Interpolation::Smooth:
      return "smooth";
    case Interpolation::Ramp:
      return "ramp";
  }
  return "step";
}

void appendKeys(std::string& out, const Track& track) {
  for (const TrackKey& key : track.keys) {
    out += "  key " + std::to_string(key.row) + " " + floatText(key.value) + " " +
           interpolationName(key.interpolation) + "\n";
  }
}

}  // namespace

// `show` is emptied first, so nothing from an earlier parse remains; `error` is written only on
// failure.
bool parseShowFile(std::string_view text, ShowFile* show, ShowFileError* error) {
  *show = ShowFile();
  Parser parser(show, error);
  const int lines = forEachLine(text, [&](std::string_view line, int number) {
    return parser.line(line, number);
  });
  if (lines < 0) return false;
  return parser.finish(lines < 1 ? 1 : lines);
}

std::string showFileMessage(const std::string& path, const ShowFileError& error) {
  return path + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " +
         error.message;
}

std::string withTracks(std::string_view text, const std::array<Track, trackCount>& tracks) {
  std::string out;
  std::array<bool, trackCount> written = {};
  forEachLine(text, [&](std::string_view line, int) {
    const Line words = splitLine(line);
    // The whole line is dropped, including a comment at its end.
    if (!words.tokens.empty() && words.tokens[0].text == "key") return true;
    out.append(line);
    // Each kept line gets a '\n', even a last line that had none, so that keys added after it
    // start on their own line.
    out += '\n';
    TrackId id;
    if (words.tokens.size() >= 2 && words.tokens[0].text == "track" &&
        trackIdNamed(words.tokens[1].text.data(), words.tokens[1].text.size(), &id)) {
      const std::size_t index = static_cast<std::size_t>(id);
      // The keys come directly below the 'track' line, so comments that stood between the old keys
      // now follow the new ones.
      appendKeys(out, tracks[index]);
      written[index] = true;
    }
    return true;
  });
  for (std::size_t i = 0; i < trackCount; ++i) {
    // A listed track without keys keeps its bare 'track' line, while an unlisted one without keys
    // is not added.
    if (written[i] || tracks[i].empty()) continue;
    out += std::string("track ") + trackTable[i].name + "\n";
    appendKeys(out, tracks[i]);
  }
  return out;
}
