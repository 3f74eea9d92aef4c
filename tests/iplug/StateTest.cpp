// The state chunk as the host sees it: the plug-in's own bytes followed by the 4-byte bypass word,
// loaded all or nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/iplug/RecordingPlugin.h"
#include "tests/support/TestHost.h"

using namespace Steinberg;
using testhost::MemoryStream;
using testhost::RecordingPlugin;

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(State, GetStateWritesThePluginsChunkThenTheBypassWord) {
  RecordingPlugin plugin;
  plugin.value = 0x01020304;
  plugin.setParamNormalized(RecordingPlugin::kBypassParamId, 1.0);
  MemoryStream stream;
  ASSERT_EQ(plugin.getState(&stream), kResultOk);
  EXPECT_EQ(stream.bytes, (Bytes{'R', 'e', 'c', '1', 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(plugin.getState(nullptr), kInvalidArgument);
}

TEST(State, SetStateRestoresStateAndBypassFromAStreamReadPieceByPiece) {
  RecordingPlugin saved;
  saved.value = 99;
  saved.setParamNormalized(RecordingPlugin::kBypassParamId, 1.0);
  MemoryStream out;
  ASSERT_EQ(saved.getState(&out), kResultOk);
  Bytes bytes = out.bytes;
  bytes.resize(200, 0xEE);  // what follows the bypass word is not ours

  RecordingPlugin loaded;
  MemoryStream in(bytes, 5);  // a host stream that hands out five bytes per read
  ASSERT_EQ(loaded.setState(&in), kResultOk);
  EXPECT_EQ(loaded.value, 99);
  EXPECT_TRUE(loaded.GetBypassed());
  EXPECT_EQ(loaded.commits, 1);
}

TEST(State, SetStateTakesTheLastBytesOfAStreamThatReportsItsShortReadAsFalse) {
  RecordingPlugin saved;
  saved.value = 42;
  MemoryStream out;
  ASSERT_EQ(saved.getState(&out), kResultOk);

  RecordingPlugin loaded;
  MemoryStream in(out.bytes);
  in.shortReadResult = kResultFalse;
  ASSERT_EQ(loaded.setState(&in), kResultOk);
  EXPECT_EQ(loaded.value, 42);
}

TEST(State, SetStateChangesNothingUnlessTheWholeStateReads) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      // Undecodable, but its first four bytes would read as "bypass off".
      {"undecodable", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"plug-in bytes cut short", {'R', 'e', 'c', '1', 0x04, 0x03}},
      {"no bypass word", {'R', 'e', 'c', '1', 0x04, 0x03, 0x02, 0x01}},
      {"bypass word cut short", {'R', 'e', 'c', '1', 0x04, 0x03, 0x02, 0x01, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPlugin plugin;
    plugin.value = 5;
    plugin.setParamNormalized(RecordingPlugin::kBypassParamId, 1.0);
    MemoryStream stream(c.bytes);
    EXPECT_EQ(plugin.setState(&stream), kResultFalse);
    EXPECT_EQ(plugin.value, 5);
    EXPECT_EQ(plugin.commits, 0);
    EXPECT_TRUE(plugin.GetBypassed());
  }
  RecordingPlugin plugin;
  EXPECT_EQ(plugin.setState(nullptr), kInvalidArgument);
}

}  // namespace
