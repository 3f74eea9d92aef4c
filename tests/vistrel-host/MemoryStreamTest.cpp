/*
 * Pins down what reading, writing, seeking and telling give on a stream held in memory. Each test
 * works on one stream whose position carries over from call to call, so the expected numbers
 * depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tools/vistrel-host/MemoryStream.h"

using namespace Steinberg;
using vistrel::host::makeHostObject;
using vistrel::host::MemoryStream;

namespace {

TEST(MemoryStream, ReadsShortAtTheEndAndNothingBeyondYetSucceeds) {
  const std::vector<std::uint8_t> five{1, 2, 3, 4, 5};
  auto stream = makeHostObject<MemoryStream>(five);
  std::array<std::uint8_t, 3> piece{};
  int32 got = -1;

  ASSERT_EQ(stream->read(piece.data(), 3, &got), kResultTrue);
  EXPECT_EQ(got, 3);
  // Three of the five bytes are consumed, so a request for 3 gets the last 2, and piece[2] is left
  // unchecked.
  ASSERT_EQ(stream->read(piece.data(), 3, &got), kResultTrue);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(piece[0], 4);
  EXPECT_EQ(piece[1], 5);
  ASSERT_EQ(stream->read(piece.data(), 3, &got), kResultTrue);
  EXPECT_EQ(got, 0);
  EXPECT_EQ(stream->read(piece.data(), -1, &got), kInvalidArgument);
}

TEST(MemoryStream, SeeksInEveryModeAndWritingPastTheEndFillsTheGapWithZeros) {
  auto stream = makeHostObject<MemoryStream>();
  int64 at = -1;
  // The seek past the end of the empty stream succeeds; bytes 0 and 1 show up as zeros after the
  // write.
  ASSERT_EQ(stream->seek(2, IBStream::kIBSeekSet, &at), kResultTrue);
  std::uint8_t ab[] = {0xAB, 0xCD};
  int32 wrote = 0;
  ASSERT_EQ(stream->write(ab, 2, &wrote), kResultTrue);
  EXPECT_EQ(wrote, 2);
  EXPECT_EQ(stream->bytes(), (std::vector<std::uint8_t>{0, 0, 0xAB, 0xCD}));

  EXPECT_EQ(stream->seek(-1, IBStream::kIBSeekEnd, &at), kResultTrue);
  EXPECT_EQ(at, 3);
  EXPECT_EQ(stream->seek(-2, IBStream::kIBSeekCur, &at), kResultTrue);
  EXPECT_EQ(at, 1);
  // From position 1 this would land on -1. The refused seek must leave the position alone, as must
  // the unknown mode 7 after it.
  EXPECT_EQ(stream->seek(-2, IBStream::kIBSeekCur, &at), kInvalidArgument);
  EXPECT_EQ(stream->seek(0, 7, &at), kInvalidArgument);
  ASSERT_EQ(stream->tell(&at), kResultTrue);
  EXPECT_EQ(at, 1);
}

}  // namespace
