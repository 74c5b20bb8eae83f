#pragma once
// An AudioStream that plays nothing: its position is whatever the test sets, and it records
// every call. Refuses positions outside [0, length] as the real stream does.
#include <cstdint>
#include <vector>

#include "sound/sound.h"

class FakeStream : public platform::AudioStream {
 public:
  struct Call {
    enum Kind { Play, SetPosition, Pause } kind;
    std::int64_t value;  // restart flag or position; 0 for a pause
    bool operator==(const Call&) const = default;
  };

  std::int64_t current = 0;
  std::int64_t bytes = 21600000;
  std::vector<Call> calls;

  void play(bool restart) override {
    calls.push_back({Call::Play, restart ? 1 : 0});
    if (restart) current = 0;
  }
  void pause() override { calls.push_back({Call::Pause, 0}); }
  std::int64_t position() override { return current; }
  bool setPosition(std::int64_t target) override {
    calls.push_back({Call::SetPosition, target});
    if (target < 0 || target > bytes) return false;
    current = target;
    return true;
  }
  std::int64_t length() const override { return bytes; }
};
