// The bypass parameter, switched as hosts switch it: through the parameter changes of a process
// call, with or without audio. The state's bypass word shows what the plug-in took; the audio
// passes unchanged either way.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/integration/BundleFixture.h"

using namespace Steinberg;
using namespace vistrel;

namespace {

// The largest block passed to startProcessing and the size of each audio block; the point offsets
// in kCases, such as 40, must stay below it.
constexpr int32 kFrames = 64;

struct Point {
  int32 offset;
  double value;
};

// One process call. Without audio it passes null channel pointers and zero frames; with no points
// it still passes a change list, which is then empty.
struct Step {
  bool withAudio;
  std::vector<Point> points;
  bool bypassedAfter;
};

struct BypassCase {
  std::string name;
  std::vector<Step> steps;
};

void PrintTo(const BypassCase& c, std::ostream* os) { *os << c.name; }

// The steps of a case run in order on one instance, so each starts from the bypass the step before
// it left. The second block of the first case sends no points and must stay bypassed. In the third
// case 0.0 at frame 0 and 1.0 at frame 40 must end on, and the reverse must end off.
const BypassCase kCases[] = {
    {"OnAndOffInAudioBlocks", {{true, {{0, 1.0}}, true}, {true, {}, true}, {true, {{0, 0.0}}, false}}},
    {"OnAndOffInFlushesWithoutAudio", {{false, {{0, 1.0}}, true}, {false, {{0, 0.0}}, false}}},
    {"TheLastPointOfABlockCounts",
     {{true, {{0, 0.0}, {40, 1.0}}, true}, {true, {{0, 1.0}, {40, 0.0}}, false}}},
    {"ValuesBetweenTheStepsTakeTheNearest", {{true, {{0, 0.6}}, true}, {true, {{0, 0.4}}, false}}},
};

using Param = std::tuple<int32, BypassCase>;

class Bypass : public test::BundleTest, public ::testing::WithParamInterface<Param> {
 protected:
  template <class Sample>
  void run() {
    const auto& [sampleSize, testCase] = GetParam();
    plugin->startProcessing({44100.0, kFrames, sampleSize});
    for (std::size_t s = 0; s < testCase.steps.size(); ++s) {
      const Step& step = testCase.steps[s];
      auto changes = host::makeHostObject<host::ParameterChanges>();
      for (const Point& p : step.points) changes->add(test::bypassId(*plugin), p.offset, p.value);

      std::array<std::vector<Sample>, 2> in, out;
      std::array<Sample*, 2> inPtr{}, outPtr{};
      for (int c = 0; c < 2; ++c) {
        // No sample is zero and the channels differ from frame 1 on: frame 63 holds 0.064 in
        // channel 0 and 0.127 in channel 1. An output left at its zeros, or swapped channels,
        // therefore fails the comparison.
        for (int32 i = 0; i < kFrames; ++i) in[c].push_back(Sample(0.001) * Sample(i * (c + 1) + 1));
        out[c].assign(kFrames, Sample(0));
        inPtr[c] = in[c].data();
        outPtr[c] = out[c].data();
      }
      const int32 frames = step.withAudio ? kFrames : 0;
      ASSERT_EQ(plugin->process(step.withAudio ? inPtr.data() : nullptr,
                                step.withAudio ? outPtr.data() : nullptr, frames, changes.get()),
                kResultOk);

      // A flush leaves the output at its zeros, so comparing it with the input would fail.
      if (step.withAudio) {
        EXPECT_EQ(out, in) << "audio of step " << s;
      }
      const std::vector<std::uint8_t> state = plugin->getState();
      // Without four bytes, end() - 4 would point before the start of the vector.
      ASSERT_GE(state.size(), 4u);
      EXPECT_EQ(std::vector<std::uint8_t>(state.end() - 4, state.end()), test::bypassWord(step.bypassedAfter))
          << "bypass word after step " << s;
    }
  }
};

TEST_P(Bypass, TakesTheParameterChangesOfEachProcessCall) {
  // The sample size is known only at run time but the buffer type is fixed at compile time. The
  // two must agree, since startProcessing gets the size and the pointer type selects the process
  // overload.
  if (std::get<0>(GetParam()) == Vst::kSample64) {
    run<double>();
  } else {
    run<float>();
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, Bypass,
                         ::testing::Combine(::testing::Values(Vst::kSample32, Vst::kSample64),
                                            ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(std::get<0>(info.param) == Vst::kSample64 ? "Bits64"
                                                                                        : "Bits32") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
