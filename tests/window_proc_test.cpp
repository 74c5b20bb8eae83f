/*
 * Drives windowProc through a real platform window and watches three results: the AppWindow
 * record, the calls reaching a fake music stream, and the quit message. SetUp creates the window
 * with the record as its create parameter and then empties the queue, so that a test sees only its
 * own messages. Most tests dispatch a message directly; the host message test goes through the
 * queue.
 */
#include "show/app_window.h"

#include <gtest/gtest.h>

#include <string>

#include "show/globals.h"
#include "support/fake_stream.h"
#include "window/window.h"

namespace {

using platform::Message;
using platform::MessageKind;
using Call = FakeStream::Call;

// Each test has a window of its own, 320 x 240, whose record the Create message stored;
// platform::shutdown frees it after the test.
class WindowProcTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(platform::initVideo(&error)) << error;
    platform::WindowSpec spec;
    spec.title = "Demo";
    spec.width = 320;
    spec.height = 240;
    spec.proc = windowProc;
    // The window keeps this address as its user data, so the record has to live until the window
    // is gone; as a fixture member it outlives TearDown.
    spec.createParam = &record;
    window = platform::createWindow(spec, &error);
    ASSERT_NE(window, nullptr) << error;
    musicStream = &stream;
    drainMessages();
  }

  void TearDown() override {
    drainMessages();  // a quit left posted by a failed test
    platform::shutdown();
    musicStream = nullptr;
  }

  static void drainMessages() {
    Message message;
    while (platform::peekMessage(message)) {
    }
  }

  Message keyDown(int key) const {
    Message message;
    message.kind = MessageKind::KeyDown;
    message.window = window;
    message.key = key;
    return message;
  }

  // Takes messages off the queue up to and including the first quit, discarding the others.
  // Without a quit it empties the queue, returns false and leaves code untouched.
  static bool quitPosted(int* code) {
    Message message;
    while (platform::peekMessage(message)) {
      if (message.kind == MessageKind::Quit) {
        *code = message.exitCode;
        return true;
      }
    }
    return false;
  }

  AppWindow record;
  platform::Window* window = nullptr;
  FakeStream stream;
};

TEST_F(WindowProcTest, CreationStoresTheRecordAndTheSize) {
  EXPECT_EQ(platform::userData(window), &record);
  EXPECT_EQ(record.width, 320);
  EXPECT_EQ(record.height, 240);
}

TEST_F(WindowProcTest, SizeMessageUpdatesTheRecord) {
  Message size;
  size.kind = MessageKind::Size;
  size.window = window;
  size.width = 1024;
  size.height = 768;
  // Dispatched straight to the procedure, so the real window keeps its size; only the record
  // follows the message.
  platform::dispatchMessage(size);
  EXPECT_EQ(record.width, 1024);
  EXPECT_EQ(record.height, 768);
}

struct KeyCase {
  const char* name;
  int key;
  // Positions are in bytes, and 0.25 s is 44,100 of them: Left from 1,000,000 asks for 1,044,100,
  // and Up adds ten times as much, giving 1,441,000.
  std::int64_t start;
  std::vector<Call> calls;  // what reaches the stream
};

// A seek key sends a position and then Play. The position is not clamped at either end: Down from
// 100,000 asks for 100,000 - 441,000 = -341,000.
TEST_F(WindowProcTest, KeyTable) {
  const KeyCase cases[] = {
      {"Left seeks forward 0.25 s", platform::keyLeft, 1000000,
       {{Call::SetPosition, 1044100}, {Call::Play, 0}}},
      {"Up seeks forward 2.5 s", platform::keyUp, 1000000, {{Call::SetPosition, 1441000}, {Call::Play, 0}}},
      {"Right seeks back 0.25 s", platform::keyRight, 1000000, {{Call::SetPosition, 955900}, {Call::Play, 0}}},
      {"Down seeks back 2.5 s", platform::keyDown, 1000000, {{Call::SetPosition, 559000}, {Call::Play, 0}}},
      {"Down near the start passes a negative position on", platform::keyDown, 100000,
       {{Call::SetPosition, -341000}, {Call::Play, 0}}},
      {"Up near the end passes a position past the end on", platform::keyUp, 21500000,
       {{Call::SetPosition, 21941000}, {Call::Play, 0}}},
      {"other keys do nothing", 'A', 1000000, {}},
      {"Return does nothing", platform::keyReturn, 1000000, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is shared by all cases, so its calls and position are reset before each key.
    stream.calls.clear();
    stream.current = c.start;
    platform::dispatchMessage(keyDown(c.key));
    EXPECT_EQ(stream.calls, c.calls);
    int code = -1;
    EXPECT_FALSE(quitPosted(&code));
  }
}

TEST_F(WindowProcTest, RepeatedKeysSeekEveryTime) {
  stream.current = 0;
  for (int i = 0; i < 400; ++i) platform::dispatchMessage(keyDown(platform::keyLeft));
  EXPECT_EQ(stream.current, 400 * 44100);
  // The first 400 presses undo the ones above; the other 100 ask for -44,100 each time.
  for (int i = 0; i < 500; ++i) platform::dispatchMessage(keyDown(platform::keyRight));
  EXPECT_EQ(stream.current, 0);  // the refused seeks below zero left it at the start
}

// The host's controls post what the keys send, and a Seek: each comes out of the queue in order
// and reaches the music; a Seek lands on the beat's sample frame.
TEST_F(WindowProcTest, HostMessagesReachTheProcInOrder) {
  stream.current = 1000000;
  Message seek;
  seek.kind = MessageKind::Seek;
  // At 70,560 bytes a beat, 100.3 beats come to the position expected below.
  seek.beat = 100.3;  // 7,077,168 bytes, a whole sample frame
  platform::postHostMessage(seek);
  Message space;
  space.kind = MessageKind::KeyDown;
  space.key = platform::keySpace;
  platform::postHostMessage(space);
  Message message;
  while (platform::peekMessage(message)) platform::dispatchMessage(message);
  // The order shows the queue was kept: the seek sets the position and plays, and only then does
  // the space key pause.
  EXPECT_EQ(stream.calls, (std::vector<Call>{{Call::SetPosition, 7077168}, {Call::Play, 0}, {Call::Pause, 0}}));
  platform::postHostMessage(space);  // resumes: no pause left behind for the next test
  while (platform::peekMessage(message)) platform::dispatchMessage(message);
}

TEST_F(WindowProcTest, EscapePostsQuitWithCodeZero) {
  platform::dispatchMessage(keyDown(platform::keyEscape));
  int code = -1;
  ASSERT_TRUE(quitPosted(&code));
  EXPECT_EQ(code, 0);
  // Escape leaves the music alone; it only posts the quit.
  EXPECT_TRUE(stream.calls.empty());
}

TEST_F(WindowProcTest, SizeWithoutRecordShowsTheBox) {
  const int widthBefore = record.width;
  void* saved = platform::userData(window);
  // Without user data the procedure has no record to update, which is the case under test.
  platform::setUserData(window, nullptr);
  Message size;
  size.kind = MessageKind::Size;
  size.window = window;
  size.width = 10;
  size.height = 10;
  testing::internal::CaptureStderr();
  platform::dispatchMessage(size);
  const std::string err = testing::internal::GetCapturedStderr();
  // Put back before the checks, so the window is whole again for TearDown.
  platform::setUserData(window, saved);
  EXPECT_NE(err.find("Bad Window Pointer on Resize"), std::string::npos) << err;
  // The record still exists but is no longer reachable through the window, so the 10 x 10 size
  // must not arrive in it.
  EXPECT_EQ(record.width, widthBefore);
}

TEST_F(WindowProcTest, CloseDestroysTheWindowAndPostsQuit) {
  Message close;
  close.kind = MessageKind::Close;
  close.window = window;
  platform::dispatchMessage(close);
  int code = -1;
  ASSERT_TRUE(quitPosted(&code));
  EXPECT_EQ(code, 0);
  // The message still carries the old window pointer; dispatching must recognise that the window
  // is gone and drop it instead of seeking.
  platform::dispatchMessage(keyDown(platform::keyLeft));
  EXPECT_TRUE(stream.calls.empty()) << "a destroyed window gets no more messages";
}

}  // namespace
