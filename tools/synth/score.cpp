#include "tools/synth/score.h"

#include <cmath>

#include "tools/synth/dsp.h"

namespace synth {
namespace {

struct Chord {
  int bass;     // MIDI note of the bass line
  int pad[4];   // pad voicing
  int arp[8];   // one bar of the 16th-note arpeggio, up and down
};

constexpr Chord aMinor{45, {57, 60, 64, 69}, {69, 72, 76, 81, 84, 81, 76, 72}};
constexpr Chord fMajor{41, {57, 60, 65, 69}, {65, 69, 72, 77, 81, 77, 72, 69}};
constexpr Chord cMajor{48, {55, 60, 64, 67}, {67, 72, 76, 79, 84, 79, 76, 72}};
constexpr Chord gMajor{43, {55, 59, 62, 67}, {67, 71, 74, 79, 83, 79, 74, 71}};
constexpr Chord eMajor{40, {56, 59, 64, 68}, {68, 71, 76, 80, 83, 80, 76, 71}};
constexpr const Chord* progression[4] = {&aMinor, &fMajor, &cMajor, &gMajor};

const Chord& chordAt(double beat) {
  if (beat >= resolveBeat) return aMinor;
  if (beat >= 296.0) return eMajor;
  if (beat >= 292.0) return gMajor;
  if (beat >= 288.0) return fMajor;
  return *progression[static_cast<int>(beat / 8.0) % 4];
}

enum class Section { intro, chains, city, tree, arc, field, end, resolved };

Section sectionAt(double beat) {
  if (beat < 32.0) return Section::intro;
  if (beat < 64.0) return Section::chains;
  if (beat < 128.0) return Section::city;
  if (beat < 160.0) return Section::tree;
  if (beat < 192.0) return Section::arc;
  if (beat < 256.0) return Section::field;
  if (beat < resolveBeat) return Section::end;
  return Section::resolved;
}

// The tree lead: 32 beats, one phrase per chord (offset in beats, length, note).
struct Phrase {
  double at, length;
  int note;
};
constexpr Phrase treeMelody[] = {
    {0.0, 1.5, 76},  {1.5, 0.5, 74},  {2.0, 1.0, 72},  {3.0, 1.0, 69},  {4.0, 1.5, 76},
    {5.5, 0.5, 79},  {6.0, 2.0, 81},  {8.0, 1.5, 81},  {9.5, 0.5, 79},  {10.0, 1.0, 77},
    {11.0, 1.0, 72}, {12.0, 1.5, 77}, {13.5, 0.5, 76}, {14.0, 2.0, 72}, {16.0, 1.5, 79},
    {17.5, 0.5, 76}, {18.0, 1.0, 72}, {19.0, 1.0, 76}, {20.0, 1.5, 79}, {21.5, 0.5, 81},
    {22.0, 2.0, 79}, {24.0, 1.5, 74}, {25.5, 0.5, 71}, {26.0, 1.0, 67}, {27.0, 1.0, 71},
    {28.0, 1.5, 74}, {29.5, 0.5, 79}, {30.0, 2.0, 76},
};

// The gated climax lead: a 3-3-2 rhythm of six notes in each 4 beats; per chord one row for
// the first 4 beats and one for the second.
constexpr double gateAt[6] = {0.0, 0.75, 1.5, 2.0, 2.75, 3.5};
constexpr double gateLength[6] = {0.6, 0.6, 0.45, 0.6, 0.6, 0.45};
constexpr int gateNotes[4][2][6] = {
    {{76, 72, 69, 76, 72, 74}, {76, 72, 69, 81, 79, 76}},  // Am
    {{77, 72, 69, 77, 72, 74}, {77, 72, 69, 81, 79, 77}},  // F
    {{76, 72, 67, 76, 72, 74}, {79, 76, 72, 76, 74, 72}},  // C
    {{74, 71, 67, 74, 71, 72}, {74, 71, 67, 79, 76, 74}},  // G
};

double ramp(double beat, double from, double to, double v0, double v1) {
  return v0 + (v1 - v0) * (beat - from) / (to - from);
}

void addDrums(Score& s) {
  // Kicks: sparse in the intro, then on every beat except the breakdown.
  for (double b : {0.0, 8.0, 16.0, 20.0, 24.0, 26.0, 28.0, 29.0, 30.0, 31.0}) s.kicks.push_back({b, 1.0});
  for (int b = 32; b < 300; ++b) {
    if (b > 160 && b < 192) continue;  // the arc breakdown keeps only its first downbeat
    s.kicks.push_back({static_cast<double>(b), 1.0});
  }
  s.kicks.push_back({resolveBeat, 1.0});

  for (double b : {0.0, 32.0, 64.0, 96.0, 128.0, 160.0, 192.0, 224.0, 256.0, resolveBeat})
    s.crashes.push_back({b, b == 0.0 || b == resolveBeat ? 1.0 : 0.8});

  // Claps and snares on beats 2 and 4 of each bar wherever the groove runs.
  for (int b = 32; b < 300; ++b) {
    if (b >= 160 && b < 192) continue;
    if (b % 2 == 1) {
      s.claps.push_back({static_cast<double>(b), 0.85});
      s.snares.push_back({static_cast<double>(b), 0.45});
    }
  }
  // Snare builds into section changes: (from, to, step in beats, first and last velocity).
  struct Build {
    double from, to, step, v0, v1;
  };
  constexpr Build builds[] = {
      {24.0, 28.0, 1.0, 0.25, 0.4},  {28.0, 30.0, 0.5, 0.4, 0.6},   {30.0, 32.0, 0.25, 0.6, 0.85},
      {62.0, 64.0, 0.25, 0.5, 0.85}, {126.0, 128.0, 0.25, 0.5, 0.85}, {158.0, 160.0, 0.5, 0.5, 0.8},
      {176.0, 184.0, 1.0, 0.2, 0.4}, {184.0, 188.0, 0.5, 0.4, 0.6},  {188.0, 192.0, 0.25, 0.6, 0.95},
      {254.0, 256.0, 0.25, 0.5, 0.85},
  };
  for (const Build& build : builds)
    for (double b = build.from; b < build.to; b += build.step)
      s.snares.push_back({b, ramp(b, build.from, build.to, build.v0, build.v1)});

  // Hats.
  for (int b = 16; b < 300; ++b) {
    const double beat = b;
    const Section section = sectionAt(beat);
    if (section == Section::arc) {
      if (b >= 184)
        for (int q = 0; q < 4; ++q) s.hats.push_back({beat + 0.25 * q, ramp(beat, 184.0, 192.0, 0.2, 0.6), false});
      continue;
    }
    if (section == Section::intro) {
      s.hats.push_back({beat + 0.5, ramp(beat, 16.0, 32.0, 0.3, 0.6), true});
      continue;
    }
    s.hats.push_back({beat + 0.5, 0.75, true});
    const bool busy = section == Section::city || section == Section::tree || section == Section::field;
    if (busy) s.hats.push_back({beat, 0.5, false});
    s.hats.push_back({beat + 0.25, 0.35, false});
    s.hats.push_back({beat + 0.75, 0.45, false});
  }

  // Risers into section changes (start, length, velocity).
  s.risers = {{24.0, 8.0, 0.8},  {56.0, 8.0, 0.8},   {88.0, 8.0, 0.5}, {120.0, 8.0, 0.9},
              {152.0, 8.0, 0.7}, {176.0, 16.0, 1.0}, {248.0, 8.0, 1.0}};

  // The city's light ring is born at the centre at scene time t ≡ 3 (mod 4) and sweeps out;
  // it fades in as g(t) = 1 − 1 / ((t − 8) · 0.1 + 1), nothing before t = 8.
  for (double t = 3.0; t < 64.0; t += 4.0) {
    const double g = 1.0 - 1.0 / ((t - 8.0) * 0.1 + 1.0);
    if (t > 8.0 && g > 0.0) s.rings.push_back({64.0 + t, g});
  }
}

void addBass(Score& s) {
  auto note = [&s](double beat, double length, int pitch, double velocity) {
    s.bass.push_back({beat, length, pitch, velocity});
  };
  for (int b = 32; b < 300; ++b) {
    const double beat = b;
    const int root = chordAt(beat).bass;
    switch (sectionAt(beat)) {
      case Section::city:
      case Section::field:  // rolling: the three 16ths after the kick
        note(beat + 0.25, 0.2, root, 0.9);
        note(beat + 0.5, 0.2, root + 12, 0.8);
        note(beat + 0.75, 0.2, root, 0.9);
        break;
      case Section::tree:
        note(beat + 0.5, 0.42, root, 1.0);
        note(beat + 0.75, 0.2, root, 0.7);
        break;
      case Section::arc:  // long, dark notes for the first three quarters of the breakdown
        if (b < 184 && b % 8 == 0) note(beat, 8.0, root, 0.5);
        break;
      default:  // chains and end: off-beat
        note(beat + 0.5, 0.42, root, 1.0);
        break;
    }
  }
  note(resolveBeat, 12.0, aMinor.bass, 0.7);
}

void addHarmony(Score& s) {
  for (double b = 0.0; b < resolveBeat;) {
    const double length = b >= 288.0 ? 4.0 : 8.0;
    const Chord& chord = chordAt(b);
    double velocity = 0.85;
    const Section section = sectionAt(b);
    if (section == Section::intro) velocity = ramp(b, 0.0, 32.0, 0.6, 1.0);
    if (section == Section::arc || section == Section::field) velocity = 1.0;
    for (int k = 0; k < 4; ++k)
      s.pads.push_back({b, length + 1.0, chord.pad[k], velocity});
    b += length;
  }
  for (int k = 0; k < 4; ++k) s.pads.push_back({resolveBeat, 12.5, aMinor.pad[k], 1.0});

  // 16th-note arpeggio: the arc breakdown, softer under the city's second half and the climax.
  for (int b = 96; b < 256; ++b) {
    const Section section = sectionAt(b);
    if (section == Section::tree) continue;
    const double level = section == Section::arc ? 1.0 : (section == Section::city ? 0.45 : 0.55);
    const Chord& chord = chordAt(b);
    for (int q = 0; q < 4; ++q) {
      const int step = (b % 2) * 4 + q;
      const double accent = q == 0 ? 1.0 : (q == 2 ? 0.75 : 0.6);
      s.plucks.push_back({b + 0.25 * q, 0.24, chord.arp[step], level * accent});
    }
  }
}

void addMelodies(Score& s) {
  for (const Phrase& p : treeMelody) s.lead.push_back({128.0 + p.at, p.length, p.note, 0.9});
  for (int bar = 0; bar < 16; ++bar) {  // 192-256, 4 beats a bar
    const double start = 192.0 + 4.0 * bar;
    const int chord = (bar / 2) % 4;
    for (int k = 0; k < 6; ++k)
      s.lead.push_back({start + gateAt[k], gateLength[k], gateNotes[chord][bar % 2][k], 0.85});
  }
  // The second half of the climax doubles the tree melody an octave up on bells.
  for (const Phrase& p : treeMelody) s.bells.push_back({224.0 + p.at, p.length + 1.0, p.note + 12, 0.45});

  // Bells on the view cuts of the intro and the chains: the chord's top note every 8 beats,
  // an answer 4 beats later; softer once the groove has entered.
  for (double b = 0.0; b < 64.0; b += 8.0) {
    const Chord& chord = chordAt(b);
    const double velocity = b < 32.0 ? 1.0 : 0.6;
    s.bells.push_back({b, 3.5, chord.arp[3], 0.7 * velocity});
    s.bells.push_back({b + 4.0, 3.5, chord.arp[2], 0.45 * velocity});
  }
  // Greetings: one phrase per 4-beat caption step, alternately rising and falling.
  for (int step = 0; step < 11; ++step) {
    const double start = 256.0 + 4.0 * step;
    const Chord& chord = chordAt(start);
    const int rising[3] = {chord.arp[1], chord.arp[2], chord.arp[3]};
    const int falling[3] = {chord.arp[4], chord.arp[3], chord.arp[2]};
    const int* notes = step % 2 == 0 ? rising : falling;
    s.bells.push_back({start, 1.5, notes[0], 0.75});
    s.bells.push_back({start + 0.75, 1.5, notes[1], 0.65});
    s.bells.push_back({start + 1.5, 2.5, notes[2], 0.7});
  }
  for (int note : {69, 76, 81}) s.bells.push_back({resolveBeat, 10.0, note, 0.7});
}

}  // namespace

Score buildScore() {
  Score s;
  addDrums(s);
  addBass(s);
  addHarmony(s);
  addMelodies(s);
  return s;
}

double padCutoff(double beat) {
  if (beat < 32.0) return 250.0 * pow2(4.5 * beat / 32.0);
  if (beat >= 160.0 && beat < 192.0) return 500.0 * pow2(4.2 * (beat - 160.0) / 32.0);
  if (beat >= resolveBeat) return 3500.0;
  const double x = std::fmod(beat, 32.0);
  return x < 24.0 ? 2400.0 : 2400.0 * pow2(1.5 * (x - 24.0) / 8.0);
}

double bassBrightness(double beat) {
  const double x = std::fmod(beat, 32.0) / 32.0;
  switch (sectionAt(beat)) {
    case Section::chains: return 0.35 + 0.45 * x;
    case Section::arc: return 0.15;
    case Section::field: return 0.65 + 0.3 * x;
    case Section::city:
    case Section::tree: return 0.5 + 0.3 * x;
    default: return 0.5;
  }
}

double pluckBrightness(double beat) {
  switch (sectionAt(beat)) {
    case Section::arc: {
      const double x = (beat - 160.0) / 32.0;
      return 0.1 + 0.9 * x * std::sqrt(x);
    }
    case Section::field: return 0.7;
    default: return 0.35;
  }
}

}  // namespace synth
