// Audio comes out of the built bundle bit for bit as it went in, at both sample sizes, in every
// block size a host may use, into separate or into the input's own buffers.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/integration/BundleFixture.h"

using namespace Steinberg;
using namespace vistrel;

namespace {

constexpr int32 kMaxBlock = 4096;

// Random bit patterns cover every exponent, subnormals and both zeros; only NaNs and infinities,
// which no signal carries, are left out.
template <class Sample>
std::vector<Sample> randomSignal(std::size_t length, unsigned seed) {
  using Bits = std::conditional_t<sizeof(Sample) == 4, std::uint32_t, std::uint64_t>;
  std::mt19937_64 random(seed);
  std::vector<Sample> signal;
  while (signal.size() < length) {
    const auto value = std::bit_cast<Sample>(static_cast<Bits>(random()));
    if (std::isfinite(value)) signal.push_back(value);
  }
  signal[0] = Sample(-0.0);
  if (length > 1) signal[1] = std::numeric_limits<Sample>::denorm_min();
  return signal;
}

struct PassThroughCase {
  std::string name;
  std::vector<int32> blocks;  // frames of each process call, in order
};

void PrintTo(const PassThroughCase& c, std::ostream* os) { *os << c.name; }

const PassThroughCase kCases[] = {
    {"EmptyBlocks", {0, 0}},
    {"SingleFrames", std::vector<int32>(37, 1)},
    {"Blocks511", {511, 511, 511, 17}},
    {"Blocks4096", {4096, 4096, 1001}},
    {"OddLengths", {3, 1, 4095, 7, 0, 255, 1}},
};

enum class Buffers { separate, inPlace };

using Param = std::tuple<int32, Buffers, PassThroughCase>;

class PassThrough : public test::BundleTest, public ::testing::WithParamInterface<Param> {
 protected:
  template <class Sample>
  void run() {
    const auto& [sampleSize, buffers, testCase] = GetParam();
    plugin->startProcessing({48000.0, kMaxBlock, sampleSize});
    std::array<std::vector<Sample>, 2> in, out;
    std::array<Sample*, 2> inPtr{}, outPtr{};
    unsigned seed = 1;
    for (int32 frames : testCase.blocks) {
      std::array<std::vector<Sample>, 2> sent;
      for (int c = 0; c < 2; ++c) {
        sent[c] = randomSignal<Sample>(kMaxBlock, seed++);
        in[c] = sent[c];
        out[c].assign(kMaxBlock, Sample(1234.5));
        inPtr[c] = in[c].data();
        outPtr[c] = buffers == Buffers::inPlace ? in[c].data() : out[c].data();
      }
      ASSERT_EQ(plugin->process(inPtr.data(), outPtr.data(), frames), kResultOk);

      for (int c = 0; c < 2; ++c) {
        const Sample* result = outPtr[c];
        ASSERT_EQ(std::memcmp(result, sent[c].data(), frames * sizeof(Sample)), 0)
            << "channel " << c << " of a block of " << frames;
        // Nothing beyond the block is touched.
        const Sample* beyond = result + frames;
        const Sample* expected =
            buffers == Buffers::inPlace ? sent[c].data() + frames : out[c].data() + frames;
        ASSERT_EQ(std::memcmp(beyond, expected, (kMaxBlock - frames) * sizeof(Sample)), 0)
            << "channel " << c << " past a block of " << frames;
      }
    }
  }
};

TEST_P(PassThrough, EverySampleComesOutBitForBit) {
  if (std::get<0>(GetParam()) == Vst::kSample64) {
    run<double>();
  } else {
    run<float>();
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, PassThrough,
                         ::testing::Combine(::testing::Values(Vst::kSample32, Vst::kSample64),
                                            ::testing::Values(Buffers::separate, Buffers::inPlace),
                                            ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(std::get<0>(info.param) == Vst::kSample64 ? "Bits64"
                                                                                        : "Bits32") +
                                  (std::get<1>(info.param) == Buffers::inPlace ? "InPlace" : "Separate") +
                                  std::get<2>(info.param).name;
                         });

class Input : public test::BundleTest {};

// A host that connects no input bus gets silence, not whatever its output buffers held.
TEST_F(Input, NoBusGivesSilence) {
  plugin->startProcessing({44100.0, 64, Vst::kSample32});
  std::array<std::vector<float>, 2> out{std::vector<float>(64, 0.5f), std::vector<float>(64, 0.5f)};
  std::array<float*, 2> outPtr{out[0].data(), out[1].data()};
  ASSERT_EQ(plugin->process(nullptr, outPtr.data(), 64), kResultOk);
  for (const auto& channel : out) EXPECT_EQ(channel, std::vector<float>(64, 0.0f));
}

}  // namespace
