// The plug-in's state as the host stores it: the settings' MessagePack map, then the bypass word;
// and a load that changes the settings and the bypass only when all of it reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Settings.h"
#include "tests/plugin/PluginFixture.h"

using namespace Steinberg;
using qf::Vistrel::Settings;
using testhost::MemoryStream;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes savedState(qf::Vistrel::Vistrel& plugin) {
  MemoryStream stream;
  EXPECT_EQ(plugin.getState(&stream), kResultOk);
  return stream.bytes;
}

Settings changedSettings() {
  Settings s;
  s.mode = qf::Vistrel::Mode::waveform;
  s.gain = 0.75;
  s.channel = qf::Vistrel::Channel::right;
  s.theme = 3;
  s.scale = 5;
  return s;
}

TEST(PluginState, DefaultStateIsTheDefaultMapAndABypassWordOfZero) {
  auto plugin = testhost::makePlugin();
  Bytes expected = qf::Vistrel::serializeSettings(Settings{});
  expected.insert(expected.end(), {0, 0, 0, 0});
  const Bytes state = savedState(*plugin);
  EXPECT_EQ(state.size(), 125u);
  EXPECT_EQ(state, expected);
}

TEST(PluginState, SavedStateLoadsBackSettingsAndBypass) {
  auto saved = testhost::makePlugin();
  saved->settings = changedSettings();
  saved->setParamNormalized(qf::Vistrel::Vistrel::kBypassParamId, 1.0);
  const Bytes state = savedState(*saved);
  EXPECT_EQ(Bytes(state.end() - 4, state.end()), (Bytes{1, 0, 0, 0}));

  auto loaded = testhost::makePlugin();
  MemoryStream stream(state);
  ASSERT_EQ(loaded->setState(&stream), kResultOk);
  EXPECT_EQ(loaded->settings, changedSettings());
  EXPECT_TRUE(loaded->GetBypassed());
}

TEST(PluginState, DamagedStateChangesNeitherSettingsNorBypass) {
  const Bytes whole = [] {
    auto plugin = testhost::makePlugin();
    plugin->settings = changedSettings();
    return savedState(*plugin);
  }();
  Bytes noTheme = qf::Vistrel::serializeSettings(Settings{});
  noTheme[0] = 0x87;  // seven entries: drop "theme" (A5 "theme" 00, 7 bytes from offset 69)
  noTheme.erase(noTheme.begin() + 69, noTheme.begin() + 76);
  noTheme.insert(noTheme.end(), {0, 0, 0, 0});

  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      // Undecodable, though its first four bytes would read as "bypass off".
      {"not a map", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"a key missing", noTheme},
      {"map cut short", Bytes(whole.begin(), whole.begin() + 60)},
      {"bypass word cut short", Bytes(whole.begin(), whole.end() - 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto plugin = testhost::makePlugin();
    plugin->setParamNormalized(qf::Vistrel::Vistrel::kBypassParamId, 1.0);
    MemoryStream stream(c.bytes);
    EXPECT_EQ(plugin->setState(&stream), kResultFalse);
    EXPECT_EQ(plugin->settings, Settings{});
    EXPECT_TRUE(plugin->GetBypassed());
  }
}

}  // namespace
