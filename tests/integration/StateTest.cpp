// The state chunk as a host moves it: saved with getState, loaded with setState, into the same or
// into another instance. A chunk that does not load changes nothing at all.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/integration/BundleFixture.h"

using namespace Steinberg;
using namespace vistrel;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Moves state chunks, each a settings map followed by a bypass word, in and out of plug-in
// instances and reads back the chunk and the bypass parameter to see what a load did. The round
// trip saves from one instance and loads into a second. The damaged cases first load a good chunk
// that differs from the defaults, then offer a bad one and expect the good one back.
class State : public test::BundleTest {};

TEST_F(State, DefaultIsTheSettingsMapFollowedByTheBypassWordOff) {
  EXPECT_EQ(plugin->getState(), test::kDefaultState);
}

class StateRoundTrip : public test::BundleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StateRoundTrip, RestoresTheSettingsAndTheBypassInAnotherInstance) {
  const bool bypassed = GetParam();
  ASSERT_EQ(plugin->setState(test::stateOf(test::otherSettings(), test::bypassWord(false))), kResultOk);
  plugin->startProcessing({});
  // The chunk was loaded with bypass off, so a saved word that says on can only come from the live
  // parameter, not from an echo of the loaded bytes.
  test::setBypassByFlush(*plugin, bypassed);
  const Bytes saved = plugin->getState();
  EXPECT_EQ(saved, test::stateOf(test::otherSettings(), test::bypassWord(bypassed)));

  auto other = host::PluginInstance::create(test::loadBuiltBundle());
  other->startProcessing({});
  // The second instance starts with the opposite bypass, so the load has to switch it in both
  // runs; a load that ignored the word would fail either way.
  test::setBypassByFlush(*other, !bypassed);
  ASSERT_EQ(other->setState(saved), kResultOk);
  EXPECT_EQ(other->getState(), saved);
  EXPECT_EQ(other->parameterValue(test::bypassId(*other)), bypassed ? 1.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Bypass, StateRoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "On" : "Off");
                         });

struct DamagedCase {
  std::string name;
  Bytes chunk;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
Bytes randomBytes(std::size_t length) {
  std::mt19937 random(20240611);
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// `length` must not exceed the size of `bytes`, or the end iterator would lie outside the vector.
Bytes firstBytes(const Bytes& bytes, std::size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + length);
}

// The damaged chunks carry the default settings, so that a load that applied any of them would show
// against the other settings loaded before.
nlohmann::json withChange(const std::string& key, const nlohmann::json& value) {
  nlohmann::json settings = test::defaultSettings();
  settings[key] = value;
  return settings;
}

nlohmann::json without(const std::string& key) {
  nlohmann::json settings = test::defaultSettings();
  settings.erase(key);
  return settings;
}

std::vector<DamagedCase> damagedCases() {
  // The cuts below count on the default map taking 121 bytes: 120 loses its last byte, 121 keeps
  // the map and drops the whole word. Settings that encode to another length need new numbers
  // here.
  const Bytes defaults = test::kDefaultState;
  const Bytes bypassOn = test::bypassWord(true);
  const nlohmann::json defaultMap = test::defaultSettings();
  return {
      {"Empty", {}},
      {"MapCutInAValue", firstBytes(defaults, 40)},
      {"MapCutBeforeItsLastByte", firstBytes(defaults, 120)},
      {"NotAMap", test::stateOf(nlohmann::json::array({1, 2, 3}), bypassOn)},
      {"AKeyMissing", test::stateOf(without("scale"), bypassOn)},
      {"ModeAsText", test::stateOf(withChange("mode", "waveform"), bypassOn)},
      {"ModeAsBoolean", test::stateOf(withChange("mode", true), bypassOn)},
      {"GainAsNil", test::stateOf(withChange("gain", nullptr), bypassOn)},
      {"RandomBytes", randomBytes(125)},
      {"WholeMapWithoutBypassWord", firstBytes(defaults, 121)},
      {"WholeMapWithOneByteOfBypassWord", test::stateOf(defaultMap, {1})},
      {"WholeMapWithThreeBytesOfBypassWord", test::stateOf(defaultMap, {1, 0, 0})},
  };
}

class DamagedState : public test::BundleTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedState, FailsAndLeavesSettingsAndBypassAsTheyWere) {
  // Bypass is on here but off in the default state, so a failed load that reset it would show.
  const Bytes before = test::stateOf(test::otherSettings(), test::bypassWord(true));
  ASSERT_EQ(plugin->setState(before), kResultOk);

  EXPECT_NE(plugin->setState(GetParam().chunk), kResultOk);
  EXPECT_EQ(plugin->getState(), before);
  EXPECT_EQ(plugin->parameterValue(test::bypassId(*plugin)), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Chunks, DamagedState, ::testing::ValuesIn(damagedCases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

}  // namespace
