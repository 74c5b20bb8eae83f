// The sync protocol's bytes: what the demo sends, and the editor's messages read whole however
// they are split, with the malformed ones refused.
#include "show/sync_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "show/sync_client.h"

namespace {

// Takes ints rather than a string literal because the messages are full of zero bytes, which would
// end a literal, and of values above 127; each int is cut to one byte.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}

// Numbers go out as four bytes, highest first: row 2432 is 0x0980, so it ends in 09 80. The track
// name follows its length, 9, with no terminating zero.
TEST(SyncProtocol, DemoMessages) {
  EXPECT_EQ(getTrackMessage("look.time"), bytes({2, 0, 0, 0, 9}) + "look.time");
  EXPECT_EQ(setRowMessage(2432), bytes({3, 0, 0, 0x09, 0x80}));
}

// Each message of the editor's, fed one byte at a time: nothing until its last byte.
TEST(SyncProtocol, EditorMessagesSplitAnywhere) {
  // The value's bytes 3f c0 00 00 are the float 1.5. The messages are 14, 9, 5, 2, 2 and 1 bytes
  // long, so several sizes follow one another in a single stream.
  const std::string stream = bytes({0, 0, 0, 0, 22, 0, 0, 1, 0, 0x3f, 0xc0, 0, 0, 2}) +  // SET_KEY 22 256 1.5 smooth
                             bytes({1, 0, 0, 0, 7, 0, 0, 0, 8}) +                      // DELETE_KEY 7 8
                             bytes({3, 0, 1, 0, 0}) +                                  // SET_ROW 65536
                             bytes({4, 1}) + bytes({4, 0}) + bytes({5});               // PAUSE 1, 0, SAVE
  // With 23 tracks asked for, the valid numbers run from 0 to 22, and the SET_KEY above uses the
  // highest.
  EditorStream stream_(23);
  std::vector<EditorMessage> read;
  std::string error;
  for (const char c : stream) {
    stream_.add(&c, 1);
    EditorMessage m;
    while (stream_.next(&m, &error) == Decoded::Message) read.push_back(m);
  }
  // An assertion that ends the test, since the lines below index up to read[5].
  ASSERT_EQ(read.size(), 6u);
  EXPECT_EQ(read[0].command, SyncCommand::SetKey);
  EXPECT_EQ(read[0].track, 22u);
  // Bytes 00 00 01 00. Read lowest byte first they would give 65536, so this row and the SET_ROW
  // one, its mirror image, pin the byte order.
  EXPECT_EQ(read[0].key.row, 256u);
  EXPECT_EQ(read[0].key.value, 1.5f);
  EXPECT_EQ(read[0].key.interpolation, Interpolation::Smooth);
  EXPECT_EQ(read[1].command, SyncCommand::DeleteKey);
  EXPECT_EQ(read[1].track, 7u);
  EXPECT_EQ(read[1].key.row, 8u);
  EXPECT_EQ(read[2].command, SyncCommand::SetRow);
  EXPECT_EQ(read[2].key.row, 65536u);
  EXPECT_TRUE(read[3].pause);
  EXPECT_FALSE(read[4].pause);
  EXPECT_EQ(read[5].command, SyncCommand::SaveTracks);
}

TEST(SyncProtocol, MalformedMessages) {
  // The messages are refused for their content and not for missing bytes. Track 23 is the first
  // one past 0 to 22, ff ff ff ff shows that track numbers are read as unsigned, and 7f c0 00 00
  // is a float NaN.
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      {bytes({9}), "an unknown command 9"},
      {bytes({2, 0, 0, 0, 1, 'x'}), "an unknown command 2"},  // the editor never asks for a track
      {bytes({0, 0, 0, 0, 23, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "track 23, which the demo never asked for (it asked for 23)"},
      {bytes({1, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}), "track 4294967295, which the demo never asked for (it asked for 23)"},
      {bytes({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 4}), "a key of an unknown interpolation 4"},
      {bytes({0, 0, 0, 0, 1, 0, 0, 0, 0, 0x7f, 0xc0, 0, 0, 0}), "a key whose value is not a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // A new stream for each case, so that nothing of a refused message is left in front of the
    // next.
    EditorStream stream(23);
    stream.add(c.bytes.data(), c.bytes.size());
    EditorMessage m;
    std::string error;
    EXPECT_EQ(stream.next(&m, &error), Decoded::Malformed);
    EXPECT_EQ(error, c.error);
  }
}

TEST(SyncProtocol, Endpoints) {
  // A bare number is a port on 127.0.0.1. Ports 1 and 65535 are the accepted limits, with 0 and
  // 65536 just outside. Brackets keep the colons of an IPv6 address apart from the one before the
  // port, and are not part of the host.
  const struct {
    const char* text;
    bool valid;
    const char* host;
    int port;
  } cases[] = {
      {"1338", true, "127.0.0.1", 1338},         {"localhost:9000", true, "localhost", 9000},
      {"192.168.1.5:1", true, "192.168.1.5", 1}, {"[::1]:65535", true, "::1", 65535},
      {"0", false, "", 0},                       {"65536", false, "", 0},
      {":1338", false, "", 0},                   {"host:", false, "", 0},
      {"host", false, "", 0},                    {"+5", false, "", 0},
      {"", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SyncEndpoint endpoint;
    ASSERT_EQ(parseSyncEndpoint(c.text, &endpoint), c.valid);
    // The host and port given in the refused rows are only fillers and are not compared.
    if (!c.valid) continue;
    EXPECT_EQ(endpoint.host, c.host);
    EXPECT_EQ(endpoint.port, c.port);
  }
}

}  // namespace
