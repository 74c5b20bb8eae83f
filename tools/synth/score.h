#pragma once
// The arrangement: every note of the track in beats, and the automation curves. At 150 beats a
// minute beat n starts at frame n × 17,640. The sections follow the picture's timeline, 32
// beats each, with the picture cutting views every 8 beats:
//   0-32 intro (title)        sparse and rising: pads opening, bells, a few kicks, a build
//   32-64 chains              the groove enters: four-to-the-floor, off-beat bass, claps,
//                             the intro's bells, softer
//   64-128 city               full groove, rolling bass; a ring accent every 4 beats
//                             (where the light ring sweeps), fading in after beat 72
//   128-160 tree              a new lead
//   160-192 arc               breakdown: no kick, a 16th-note arpeggio, a long build
//   192-256 field             the climax: gated lead, arpeggio, bells, full drums
//   256-300 end (greetings)   one bell phrase per 4-beat caption step
//   300-312.5                 the resolving A minor chord, fading to silence at 125 s
// Key: A minor. Chords change every 8 beats: Am, F, C, G; the end cadence runs
// Am F C G | F G E | Am.
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr double resolveBeat = 300.0;      // the final chord; the fade-out starts here
inline constexpr std::int64_t trackFrames = 5512500;  // 125 s at 44,100 Hz

struct Hit {
  double beat;
  double velocity;  // 0..1
};

struct HatHit {
  double beat;
  double velocity;
  bool open;
};

struct Sweep {
  double beat;
  double length;  // beats
  double velocity;
};

struct Note {
  double beat;
  double length;  // beats, release included
  int pitch;      // MIDI note number
  double velocity;
};

struct Score {
  std::vector<Hit> kicks, claps, snares, crashes, rings;
  std::vector<HatHit> hats;
  std::vector<Sweep> risers;
  std::vector<Note> bass, pads, lead, plucks, bells;
};

Score buildScore();

// Automation, each a function of the beat time.
double padCutoff(double beat);       // Hz of the pad bus low-pass
double bassBrightness(double beat);  // 0..1, the bass filter's opening
double pluckBrightness(double beat); // 0..1, the arpeggio filter's opening

}  // namespace synth
