#pragma once
// Whether a clock that should be moving has stood still: a page's music reads the audio
// context's heard time, which stands still for good where the context never runs (no output
// device, an output the browser blocks, a context that stays suspended after the click).
// Times in seconds: the watched clock's, and a wall clock's beside it.
namespace platform {

class ClockWatch {
 public:
  // How long the clock may stand still before stoodStill says so. A context that will run
  // moves its clock well within it of the page's click: chromium's in tens of milliseconds on
  // an idle machine (200 ms with every core busy) and in about 0.5 s on a slow one, Firefox's
  // through a sound server in about 0.1 s. Four times the slowest start, and a viewer without
  // sound waits no longer than this for the picture to move.
  static constexpr double stillSeconds = 2.0;

  // The clock was set going at `wall`, reading `clock` (a play, seek or restart, or the page's
  // click): it has stillSeconds from there to move.
  void restart(double clock, double wall);
  // The clock reads `clock` at `wall`: true once it has read the same for stillSeconds or more
  // since it last changed or since restart.
  bool stoodStill(double clock, double wall);

 private:
  double clock_ = 0;      // the last reading
  double changedAt_ = 0;  // wall time of the restart or of the last reading that differed
};

}  // namespace platform
