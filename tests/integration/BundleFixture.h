#pragma once
// What the integration tests share: the bundle the build made (its path comes from the build), an
// instance of its effect made through vistrel-host's library exactly as a host makes one, and the
// states the tests load. Nothing here links the plug-in's code; the bundle is loaded with dlopen.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "tools/vistrel-host/Module.h"
#include "tools/vistrel-host/ParameterChanges.h"
#include "tools/vistrel-host/PluginInstance.h"

namespace vistrel::test {

// The bundle in the build tree.
inline std::filesystem::path builtBundle() { return VISTREL_TEST_BUNDLE; }

inline std::shared_ptr<host::Module> loadBuiltBundle() { return host::Module::load(builtBundle()); }

// The default state: the settings map of eight keys, then the bypass word (off).
inline const std::vector<std::uint8_t> kDefaultState = {
    0x88,                                                // map of 8
    0xA7, 'c',  'h',  'a', 'n', 'n',  'e',  'l',  0x00,  // channel 0
    0xB6, 'e',  'n',  'v', 'e', 'l',  'o',  'p',  'e',  '_',  'm',  'o',  'd',  'e',  '_',  'd',
    'u',  'r',  'a',  't', 'i', 'o',  'n',  0xCB, 0x3F, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB,  // 3/7
    0xA4, 'g',  'a',  'i', 'n', 0xCB, 0x3F, 0xD5, 0x67, 0xC8, 0xAE, 0x21, 0x5E, 0x79,              // gain 1
    0xA4, 'm',  'o',  'd', 'e', 0x01,                                                              // envelope
    0xA5, 's',  'c',  'a', 'l', 'e',  0x02,                                                        // 1.00
    0xA5, 't',  'h',  'e', 'm', 'e',  0x00,                                                        // theme 0
    0xA7, 'v',  'e',  'r', 's', 'i',  'o',  'n',  0xCE, 0x00, 0x01, 0x00, 0x00,                    // 65536
    0xB6, 'w',  'a',  'v', 'e', 'f',  'o',  'r',  'm',  '_',  'm',  'o',  'd',  'e',  '_',  'd',
    'u',  'r',  'a',  't', 'i', 'o',  'n',  0xCB, 0x3F, 0xD9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A,  // 0.4
    0x00, 0x00, 0x00, 0x00};  // bypass off

// The default settings as values, for building maps that differ from the defaults in one point.
inline nlohmann::json defaultSettings() {
  return {{"mode", 1},        {"gain", 0.33445946698109413},
          {"channel", 0},     {"envelope_mode_duration", 3.0 / 7.0},
          {"theme", 0},       {"scale", 2},
          {"version", 65536}, {"waveform_mode_duration", 0.4}};
}

// Settings that differ from the defaults in every field; the doubles have no 4-byte float form, so
// any MessagePack writer stores them as the plug-in does.
inline nlohmann::json otherSettings() {
  return {{"mode", 0},  {"gain", 0.3}, {"channel", 2},     {"envelope_mode_duration", 0.1},
          {"theme", 3}, {"scale", 5},  {"version", 65536}, {"waveform_mode_duration", 0.7}};
}

inline std::vector<std::uint8_t> bypassWord(bool on) { return {static_cast<std::uint8_t>(on), 0, 0, 0}; }

// A state chunk: `settings` as a MessagePack map, then `tail` (normally the bypass word).
inline std::vector<std::uint8_t> stateOf(const nlohmann::json& settings,
                                         const std::vector<std::uint8_t>& tail) {
  std::vector<std::uint8_t> bytes = nlohmann::json::to_msgpack(settings);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

// The id of the instance's bypass parameter; fails the test when there is none.
inline Steinberg::Vst::ParamID bypassId(const host::PluginInstance& plugin) {
  const auto id = plugin.bypassParameter();
  EXPECT_TRUE(id.has_value()) << "no parameter is flagged as the bypass";
  return id.value_or(0);
}

// Switches the bypass through the parameter changes of a call without audio, as hosts flush them.
inline void setBypassByFlush(host::PluginInstance& plugin, bool on) {
  auto changes = host::makeHostObject<host::ParameterChanges>();
  changes->add(bypassId(plugin), 0, on ? 1.0 : 0.0);
  const Steinberg::tresult result =
      plugin.processConfig().sampleSize == Steinberg::Vst::kSample64
          ? plugin.process(static_cast<double* const*>(nullptr), nullptr, 0, changes.get())
          : plugin.process(static_cast<float* const*>(nullptr), nullptr, 0, changes.get());
  EXPECT_EQ(result, Steinberg::kResultOk);
}

// An instance of the built bundle's effect, initialised and with its stereo buses set.
class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override { plugin = host::PluginInstance::create(loadBuiltBundle()); }

  std::unique_ptr<host::PluginInstance> plugin;
};

}  // namespace vistrel::test
