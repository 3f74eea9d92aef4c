#include "core/Settings.h"

#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace qf::Vistrel {

namespace {

using nlohmann::json;

const std::string channelKey = "channel";
const std::string envelopeModeDurationKey = "envelope_mode_duration";
const std::string gainKey = "gain";
const std::string modeKey = "mode";
const std::string scaleKey = "scale";
const std::string themeKey = "theme";
const std::string versionKey = "version";
const std::string waveformModeDurationKey = "waveform_mode_duration";

constexpr std::int64_t version = 65536;  // 1.0.0 as major * 65536 + minor * 256 + patch
constexpr std::int32_t themeCount = 4;
constexpr std::int32_t scaleCount = 6;

// The reader descends once per nesting level; a foreign state of a few hundred kilobytes of nested
// arrays would otherwise overflow the host's stack. The record itself is one flat map.
constexpr int maxNesting = 64;

void appendFloat64(std::vector<std::uint8_t>& out, double value) {
  out.push_back(0xCB);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// Walks the input one byte at a time and counts the bytes the reader has taken, which is the length of
// the value once it is complete: in non-strict mode the reader never looks past its value.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = std::uint8_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const std::uint8_t*;
  using reference = const std::uint8_t&;

  CountingIterator(const std::uint8_t* position, std::size_t* consumed)
      : position(position), consumed(consumed) {}
  reference operator*() const { return *position; }
  CountingIterator& operator++() {
    ++position;
    ++*consumed;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return position == other.position; }

 private:
  const std::uint8_t* position;
  std::size_t* consumed;
};

// The reader's own value builder, refusing nesting beyond maxNesting.
class BoundedDomBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  BoundedDomBuilder(json& root, const std::size_t& consumed)
      : json_sax_dom_parser(root, /*allow_exceptions=*/true), consumed(consumed) {}

  bool start_object(std::size_t length) {
    enter();
    return json_sax_dom_parser::start_object(length);
  }
  bool end_object() {
    --depth;
    return json_sax_dom_parser::end_object();
  }
  bool start_array(std::size_t length) {
    enter();
    return json_sax_dom_parser::start_array(length);
  }
  bool end_array() {
    --depth;
    return json_sax_dom_parser::end_array();
  }

 private:
  void enter() {
    if (++depth > maxNesting) {
      throw json::parse_error::create(
          112, consumed, "MessagePack value nested deeper than " + std::to_string(maxNesting) + " levels",
          nullptr);
    }
  }

  const std::size_t& consumed;
  int depth = 0;
};

[[noreturn]] void throwWrongKind(const json& value) {
  throw json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(),
                                 &value);
}

double toFloat64(const json& value) {
  switch (value.type()) {
    case json::value_t::number_integer:
      return static_cast<double>(value.get<std::int64_t>());
    case json::value_t::number_unsigned:
      return static_cast<double>(value.get<std::uint64_t>());
    case json::value_t::number_float:
      return value.get<double>();
    default:
      throwWrongKind(value);
  }
}

// Integers keep their low 32 bits. Floats truncate toward zero; outside the 32-bit range they saturate
// and NaN reads as 0, where a plain conversion would be undefined.
std::int32_t toInt32(const json& value, bool acceptBoolean) {
  switch (value.type()) {
    case json::value_t::number_integer:
      return static_cast<std::int32_t>(value.get<std::int64_t>());
    case json::value_t::number_unsigned:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
    case json::value_t::number_float: {
      const double number = value.get<double>();
      if (std::isnan(number)) return 0;
      if (number <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
      if (number >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
      return static_cast<std::int32_t>(number);
    }
    case json::value_t::boolean:
      if (acceptBoolean) return value.get<bool>() ? 1 : 0;
      throwWrongKind(value);
    default:
      throwWrongKind(value);
  }
}

// The editor indexes its theme and scale tables with these; a value from a foreign or damaged state
// falls back to the default so that the rest of that state can still be kept.
std::int32_t tableIndexOrDefault(std::int32_t index, std::int32_t count, std::int32_t fallback) {
  return index >= 0 && index < count ? index : fallback;
}

}  // namespace

std::vector<std::uint8_t> serializeSettings(const Settings& settings) {
  const json record = {
      {versionKey, version},
      {modeKey, static_cast<std::int32_t>(settings.mode)},
      {channelKey, static_cast<std::int32_t>(settings.channel)},
      {themeKey, settings.theme},
      {scaleKey, settings.scale},
      {gainKey, settings.gain},
      {envelopeModeDurationKey, settings.envelopeModeDuration},
      {waveformModeDurationKey, settings.waveformModeDuration},
  };

  // nlohmann's writer shortens a float that 32 bits hold exactly (0.5, 1.0) to the 4-byte form; the saved
  // state always carries 64-bit floats, so the map is put together here entry by entry, in key order.
  std::vector<std::uint8_t> out;
  out.push_back(static_cast<std::uint8_t>(0x80 | record.size()));  // fixmap: up to 15 entries
  for (const auto& [key, value] : record.items()) {
    json::to_msgpack(json(key), out);
    if (value.is_number_float()) {
      appendFloat64(out, value.get<double>());
    } else {
      json::to_msgpack(value, out);
    }
  }
  return out;
}

DecodedSettings deserializeSettings(const std::uint8_t* bytes, std::size_t length) {
  std::size_t consumed = 0;
  json record;
  BoundedDomBuilder builder(record, consumed);
  const bool complete =
      json::sax_parse(CountingIterator(bytes, &consumed), CountingIterator(bytes + length, &consumed),
                      &builder, json::input_format_t::msgpack, /*strict=*/false);
  if (!complete) throw json::parse_error::create(110, consumed, "incomplete MessagePack value", nullptr);

  Settings settings;
  settings.gain = toFloat64(record.at(gainKey));
  settings.envelopeModeDuration = toFloat64(record.at(envelopeModeDurationKey));
  settings.waveformModeDuration = toFloat64(record.at(waveformModeDurationKey));
  settings.mode = static_cast<Mode>(toInt32(record.at(modeKey), false));
  settings.channel = static_cast<Channel>(toInt32(record.at(channelKey), false));
  settings.theme = tableIndexOrDefault(toInt32(record.at(themeKey), true), themeCount, Settings{}.theme);
  settings.scale = tableIndexOrDefault(toInt32(record.at(scaleKey), true), scaleCount, Settings{}.scale);
  return {settings, consumed};
}

}  // namespace qf::Vistrel
