/*
 * Checks how Settings turn into MessagePack bytes and back. The encoding tests compare
 * serializeSettings with hand-built bytes and use fixed offsets to find one value in the map. Many
 * decoding tests take the record of sample(), change it as JSON, encode it with the JSON library's
 * own writer and pass it to deserializeSettings, which also covers encodings that
 * serializeSettings does not produce. The outcome is either an expected Settings or, through
 * failureOf, the class of exception thrown.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Settings.h"

namespace {

using nlohmann::json;
using qf::Vistrel::Channel;
using qf::Vistrel::deserializeSettings;
using qf::Vistrel::Mode;
using qf::Vistrel::serializeSettings;
using qf::Vistrel::Settings;
using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The length shares one byte with the tag 0xA0, which works up to 31 characters; the longest key
// here has 22.
Bytes fixstr(const std::string& text) {
  Bytes out{static_cast<std::uint8_t>(0xA0 + text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

Bytes float64(double value) {
  Bytes out{0xCB};
  // MessagePack stores the IEEE bits high byte first, so the shift starts at 56. 0.5 becomes CB 3F
  // E0 and six zero bytes.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
  return out;
}

// A map of eight entries (0x88) with its keys in alphabetical order, as the JSON library's object
// keeps them. The offsets below depend on this order and on the sizes of the values in front.
const Bytes defaultBytes = Bytes{0x88} + fixstr("channel") + Bytes{0x00} + fixstr("envelope_mode_duration") +
                           Bytes{0xCB, 0x3F, 0xDB, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB} + fixstr("gain") +
                           Bytes{0xCB, 0x3F, 0xD5, 0x67, 0xC8, 0xAE, 0x21, 0x5E, 0x79} + fixstr("mode") +
                           Bytes{0x01} + fixstr("scale") + Bytes{0x02} + fixstr("theme") + Bytes{0x00} +
                           fixstr("version") + Bytes{0xCE, 0x00, 0x01, 0x00, 0x00} +
                           fixstr("waveform_mode_duration") +
                           Bytes{0xCB, 0x3F, 0xD9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A};
// Position of the gain's 0xCB tag: 1 byte for the map header, 9 for channel, 32 for the envelope
// duration and 5 for the gain key.
constexpr std::size_t gainValueOffset = 47;
constexpr std::size_t themeValueOffset = 75;
const Bytes bypassOn{0x01, 0x00, 0x00, 0x00};

// Every field away from its default, so that a decode that keeps a default shows.
Settings sample() {
  Settings s;
  s.mode = Mode::waveform;
  s.gain = 0.75;
  s.channel = Channel::left;
  s.envelopeModeDuration = 0.1;
  s.waveformModeDuration = 0.9;
  s.theme = 3;
  s.scale = 4;
  return s;
}

json sampleRecord() {
  const Bytes bytes = serializeSettings(sample());
  return json::from_msgpack(bytes);
}

// Assignment replaces the key or adds it when absent. The library's writer stores a double as a
// 4-byte float when no precision is lost, unlike serializeSettings.
Bytes withValue(const std::string& key, const json& value) {
  json record = sampleRecord();
  record[key] = value;
  return json::to_msgpack(record);
}

Bytes without(const std::string& key) {
  json record = sampleRecord();
  record.erase(key);
  return json::to_msgpack(record);
}

Settings decode(const Bytes& bytes) { return deserializeSettings(bytes.data(), bytes.size()).settings; }

enum class Failure { none, parse, type, range };

// The three classes are siblings, so the order of the handlers does not matter. An exception of
// another kind escapes and fails the calling test.
Failure failureOf(const Bytes& bytes) {
  try {
    deserializeSettings(bytes.data(), bytes.size());
    return Failure::none;
  } catch (const json::parse_error&) {
    return Failure::parse;
  } catch (const json::type_error&) {
    return Failure::type;
  } catch (const json::out_of_range&) {
    return Failure::range;
  }
}

// One field of the sample record stored as another value, and the record that should come back.
struct FieldCase {
  const char* key;
  json value;
  std::function<void(Settings&)> expect;
};

void expectDecodes(const std::vector<FieldCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    Settings expected = sample();
    c.expect(expected);
    EXPECT_EQ(decode(withValue(c.key, c.value)), expected);
  }
}

TEST(Settings, DefaultsEncodeToTheSavedBytes) {
  ASSERT_EQ(defaultBytes.size(), 121u);
  EXPECT_EQ(serializeSettings(Settings{}), defaultBytes);
}

TEST(Settings, FloatFieldsAlwaysTakeEightBytes) {
  // All but 1e300 fit a 4-byte float exactly, which a compact writer would choose. Comparing bytes
  // also tells -0.0 from 0.0, which == would not.
  for (const double gain : {0.5, 0.0, 1.0, -0.0, 0.25, 1e300}) {
    SCOPED_TRACE(gain);
    Settings settings;
    settings.gain = gain;
    const Bytes bytes = serializeSettings(settings);
    ASSERT_EQ(bytes.size(), 121u);
    EXPECT_EQ(Bytes(bytes.begin() + gainValueOffset, bytes.begin() + gainValueOffset + 9), float64(gain));
  }
}

TEST(Settings, IntegerFieldsTakeTheirShortestForm) {
  const struct {
    std::int32_t theme;
    Bytes encoded;
  } cases[] = {
      {127, {0x7F}},
      {128, {0xCC, 0x80}},
      {256, {0xCD, 0x01, 0x00}},
      {65536, {0xCE, 0x00, 0x01, 0x00, 0x00}},
      {-32, {0xE0}},
      {-33, {0xD0, 0xDF}},
      {-129, {0xD1, 0xFF, 0x7F}},
      {std::numeric_limits<std::int32_t>::min(), {0xD2, 0x80, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    Settings settings;
    settings.theme = c.theme;
    const Bytes bytes = serializeSettings(settings);
    // 120 is the default size without its one-byte theme. Theme values beyond the editor's table
    // are written as given; the range is enforced when decoding.
    ASSERT_EQ(bytes.size(), 120u + c.encoded.size());
    EXPECT_EQ(Bytes(bytes.begin() + themeValueOffset, bytes.begin() + themeValueOffset + c.encoded.size()),
              c.encoded);
  }
}

TEST(Settings, DecodeReadsTheMapAndReportsItsLength) {
  const Bytes saved = serializeSettings(sample());
  const auto decoded = deserializeSettings(saved.data(), saved.size());
  EXPECT_EQ(decoded.settings, sample());
  EXPECT_EQ(decoded.length, saved.size());

  // The bypass word behind the map is left for the platform.
  const Bytes state = defaultBytes + bypassOn;
  ASSERT_EQ(state.size(), 125u);
  const auto fromState = deserializeSettings(state.data(), state.size());
  EXPECT_EQ(fromState.settings, Settings{});
  EXPECT_EQ(fromState.length, 121u);

  // The length is what the reader took, whatever encoding another writer chose: here a 4-byte float.
  const Bytes foreign = withValue("gain", 0.5);
  // Gain shrinks from 9 bytes to 5. The durations 0.1 and 0.9 have no exact 4-byte form and keep
  // their size, so the difference is exactly 4.
  ASSERT_EQ(foreign.size(), saved.size() - 4);
  const Bytes foreignState = foreign + bypassOn;
  EXPECT_EQ(deserializeSettings(foreignState.data(), foreignState.size()).length, foreign.size());
}

TEST(Settings, DecodeConvertsTheKindsEachFieldAccepts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
  // For integer fields, fractions are cut towards zero (1.9 gives 1, -0.5 gives 0), 1e10 saturates
  // at the int32 maximum and NaN becomes 0. Integers keep their low 32 bits instead: 0x100000001
  // and -4294967295 both give 1. Mode is not range-checked, so -1 survives. Theme and scale also
  // take booleans.
  expectDecodes({
      {"gain", 1, [](Settings& s) { s.gain = 1.0; }},
      {"gain", -2, [](Settings& s) { s.gain = -2.0; }},
      {"gain", std::uint64_t{1} << 40, [](Settings& s) { s.gain = 1099511627776.0; }},
      {"gain", 0.5, [](Settings& s) { s.gain = 0.5; }},  // written as a 4-byte float
      {"envelope_mode_duration", 0, [](Settings& s) { s.envelopeModeDuration = 0.0; }},
      {"waveform_mode_duration", 1u, [](Settings& s) { s.waveformModeDuration = 1.0; }},
      {"mode", 1, [](Settings& s) { s.mode = Mode::envelope; }},
      {"mode", 1.9, [](Settings& s) { s.mode = Mode::envelope; }},
      {"mode", -0.5, [](Settings& s) { s.mode = Mode::waveform; }},
      {"mode", std::uint64_t{0x100000001}, [](Settings& s) { s.mode = Mode::envelope; }},
      {"mode", -1, [](Settings& s) { s.mode = static_cast<Mode>(-1); }},
      {"mode", 1e10, [=](Settings& s) { s.mode = static_cast<Mode>(int32Max); }},
      {"mode", nan, [](Settings& s) { s.mode = Mode::waveform; }},
      {"channel", 2.7, [](Settings& s) { s.channel = Channel::right; }},
      {"channel", std::int64_t{-4294967295}, [](Settings& s) { s.channel = Channel::left; }},
      {"theme", true, [](Settings& s) { s.theme = 1; }},
      {"theme", false, [](Settings& s) { s.theme = 0; }},
      {"theme", 2.9, [](Settings& s) { s.theme = 2; }},
      {"theme", std::uint64_t{0x100000002}, [](Settings& s) { s.theme = 2; }},
      {"scale", true, [](Settings& s) { s.scale = 1; }},
      {"scale", 5, [](Settings& s) { s.scale = 5; }},
      {"scale", 4.5, [](Settings& s) { s.scale = 4; }},
  });
}

// Theme and scale index the editor's tables; values outside them fall back to the defaults while the
// rest of the state is kept.
TEST(Settings, DecodeReplacesThemeAndScaleOutsideTheirTables) {
  // The tables end at theme 3 and scale 5: the sample's 3 and the 5 tested above pass, 4 and 6 do
  // not. A replaced field takes its default, 0 or 2, and not the sample's value.
  expectDecodes({
      {"theme", 7, [](Settings& s) { s.theme = 0; }},
      {"theme", 4, [](Settings& s) { s.theme = 0; }},
      {"theme", -1, [](Settings& s) { s.theme = 0; }},
      {"theme", 1e10, [](Settings& s) { s.theme = 0; }},
      {"scale", 6, [](Settings& s) { s.scale = 2; }},
      {"scale", -1, [](Settings& s) { s.scale = 2; }},
      {"scale", -1000.5, [](Settings& s) { s.scale = 2; }},
  });
}

TEST(Settings, DecodeIgnoresVersionAndExtraKeys) {
  EXPECT_EQ(decode(without("version")), sample());
  EXPECT_EQ(decode(withValue("zz_extra", json::parse(R"([[1, {"a": [true, null]}], "text"])"))), sample());
}

TEST(Settings, DecodeRefusesWrongKindsAndShapes) {
  const Bytes binary = json::to_msgpack(json::binary({1, 2, 3}));
  json binaryGain = sampleRecord();
  binaryGain["gain"] = json::binary({1, 2, 3});
  // This is well-formed MessagePack, yet a parse failure is expected: the decoder has to give up
  // because of the depth, before such nesting can exhaust the stack.
  Bytes deeplyNested(100000, 0x91);  // arrays of one element, each inside the last
  deeplyNested.push_back(0xC0);

  // Malformed bytes fail as parse, a missing key as range, and a readable value of an unaccepted
  // kind as type. So 0x05 alone is a type failure, while a map with an integer key already fails
  // in the parser, which requires string keys.
  const struct {
    const char* name;
    Bytes bytes;
    Failure failure;
  } cases[] = {
      {"gain true", withValue("gain", true), Failure::type},
      {"gain nil", withValue("gain", nullptr), Failure::type},
      {"gain string", withValue("gain", "1"), Failure::type},
      {"gain array", withValue("gain", json::array({1})), Failure::type},
      {"gain map", withValue("gain", json::object({{"a", 1}})), Failure::type},
      {"gain bin", json::to_msgpack(binaryGain), Failure::type},
      {"envelope duration false", withValue("envelope_mode_duration", false), Failure::type},
      {"waveform duration nil", withValue("waveform_mode_duration", nullptr), Failure::type},
      {"mode true", withValue("mode", true), Failure::type},
      {"channel false", withValue("channel", false), Failure::type},
      {"channel string", withValue("channel", "left"), Failure::type},
      {"theme nil", withValue("theme", nullptr), Failure::type},
      {"scale string", withValue("scale", "2"), Failure::type},
      {"no scale", without("scale"), Failure::range},
      {"no gain", without("gain"), Failure::range},
      {"no theme", without("theme"), Failure::range},
      {"top-level array", json::to_msgpack(json::array({1, 2, 3})), Failure::type},
      {"top-level integer", Bytes{0x05}, Failure::type},
      {"top-level bin", binary, Failure::type},
      {"empty", Bytes{}, Failure::parse},
      {"integer key", Bytes{0x81, 0x01, 0x02}, Failure::parse},
      {"reserved byte", Bytes{0xC1}, Failure::parse},
      {"deeply nested", deeplyNested, Failure::parse},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf(c.bytes), c.failure);
  }
}

TEST(Settings, DecodeRefusesEveryTruncation) {
  // The header promises eight entries, so even the 120-byte prefix ends inside the last value. No
  // prefix may yield partly filled settings.
  for (std::size_t length = 0; length < defaultBytes.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(failureOf(Bytes(defaultBytes.begin(), defaultBytes.begin() + std::ptrdiff_t(length))),
              Failure::parse);
  }
}

}  // namespace
