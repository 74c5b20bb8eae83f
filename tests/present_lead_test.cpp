/*
 * Feeds invented latencies to a PresentLead and checks the lead it derives in bytes of sound, then
 * the position it draws for a clock reading. 176,400 bytes make a second and a sample frame is
 * four bytes, so a lead is a multiple of four. The object remembers both its latencies and the
 * last position drawn, so the order of calls matters and each case starts with a new one.
 */
#include "app/present_lead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::microseconds;

struct Case {
  const char* name;
  std::vector<std::chrono::steady_clock::duration> latencies;  // in the order the frames came
  std::int64_t bytes;                                          // the lead after them
};

std::vector<std::chrono::steady_clock::duration> repeated(int count, std::chrono::steady_clock::duration latency) {
  return std::vector<std::chrono::steady_clock::duration>(static_cast<std::size_t>(count), latency);
}

TEST(PresentLead, MedianOfTheLastNineFramesInWholeSampleFrames) {
  // Sorted, the fifth of these nine is still 20 ms, which is 3528 bytes.
  std::vector<std::chrono::steady_clock::duration> stalls = repeated(5, milliseconds(20));
  for (int i = 0; i < 4; ++i) stalls.push_back(milliseconds(2000));
  // Of these 14 frames the last nine remain, four of 150 ms and five of 10 ms, so the median is 10
  // ms.
  std::vector<std::chrono::steady_clock::duration> slowThenFast = repeated(9, milliseconds(150));
  for (int i = 0; i < 5; ++i) slowThenFast.push_back(milliseconds(10));
  const Case cases[] = {
      {"nothing measured", {}, 0},
      {"eight frames are not enough", repeated(8, milliseconds(100)), 0},
      {"nine frames of 100 ms: 17,640 bytes", repeated(9, milliseconds(100)), 17640},
      {"four stalls among nine do not count", stalls, 3528},
      {"the oldest frames leave the ring", slowThenFast, 1764},
      {"1 ms is 176.4 bytes: down to a whole frame", repeated(9, milliseconds(1)), 176},
      {"a second at most", repeated(9, milliseconds(5000)), 176400},
      {"a clock that ran backwards counts as 0", repeated(9, microseconds(-300)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresentLead lead;
    for (const auto latency : c.latencies) lead.add(latency);
    EXPECT_EQ(lead.bytes(), c.bytes);
  }
}

// Frames in order: a lead measured before each (nine frames of `leadMs`, or none), the clock's
// reading, and the position drawn.
struct Frame {
  int leadMs;  // -1: the lead as it was
  std::int64_t clock;
  std::int64_t drawn;
};

TEST(PresentLead, NeverDrawsBehindTheLastFrameUnlessTheClockWentBack) {
  struct Run {
    const char* name;
    std::vector<Frame> frames;
  };
  // In the shrinking run the lead falls from 17640 to 176 bytes. Clock 10000 would give 10176,
  // behind the picture, so 17640 is held until 17464 + 176 reaches it. In the last run the clock
  // itself falls from 70560 to 0, which drops the hold and gives 0 + 176.
  const Run runs[] = {
      {"no lead: the clock itself", {{-1, 1000, 1000}, {-1, 1000, 1000}, {-1, 5000, 5000}}},
      {"a growing lead draws further ahead", {{10, 0, 1764}, {100, 0, 17640}, {-1, 400, 18040}}},
      {"a lead that shrinks holds the picture until the clock catches up",
       {{100, 0, 17640}, {1, 0, 17640}, {-1, 10000, 17640}, {-1, 17464, 17640}, {-1, 17468, 17644}}},
      {"a clock that went back (a seek, a loop, play again) draws where it went",
       {{100, 70560, 88200}, {1, 0, 176}, {-1, 176, 352}}},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    PresentLead lead;
    for (const Frame& frame : run.frames) {
      if (frame.leadMs >= 0) {
        // Filling the whole ring leaves no earlier latency to affect the median.
        for (int n = 0; n < PresentLead::framesKept; ++n) lead.add(milliseconds(frame.leadMs));
      }
      EXPECT_EQ(lead.drawnAt(frame.clock), frame.drawn) << "clock " << frame.clock;
    }
  }
}

}  // namespace
