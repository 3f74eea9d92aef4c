#pragma once

// The settings the user makes that travel with the host's project, and their saved form: a MessagePack
// map of eight keys. The plug-in owns the one record; the editor writes it, the state calls save and
// replace it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qf::Vistrel {

enum class Mode : std::int32_t { waveform = 0, envelope = 1 };
enum class Channel : std::int32_t { stereo = 0, left = 1, right = 2 };

// The zoom-knob position of gain 1: ((1 - 0.1) / 99.9)^(1 / 4.3) in 64-bit floating point.
inline constexpr double defaultGain = 0.33445946698109413;

struct Settings {
  Mode mode = Mode::envelope;
  double gain = defaultGain;  // zoom-knob position 0..1
  Channel channel = Channel::stereo;
  double envelopeModeDuration = 3.0 / 7.0;  // duration-knob positions 0..1
  double waveformModeDuration = 0.4;
  std::int32_t theme = 0;  // 0..3
  std::int32_t scale = 2;  // 0..5

  bool operator==(const Settings&) const = default;
};

struct DecodedSettings {
  Settings settings;
  std::size_t length;  // bytes the map occupied
};

// Returns the settings as the MessagePack map saved in the state. [any thread]
std::vector<std::uint8_t> serializeSettings(const Settings& settings);

// Decodes the map at bytes[0] (bytes behind it are ignored); a theme or scale outside its table comes
// back as its default. Throws nlohmann's parse_error, out_of_range or type_error on any failure.
// [any thread]
DecodedSettings deserializeSettings(const std::uint8_t* bytes, std::size_t length);

}  // namespace qf::Vistrel
