#pragma once
// Small shared names of the plug-in layer.

#include <cstdint>

namespace iplug {

// The sample type every plug-in processes, whatever the host's buffers hold.
using sample = double;

// A direction of audio: 0 input, 1 output.
enum ERoute { kInput = 0, kOutput = 1 };

// Four characters packed into 32 bits, the first most significant: how plug-in and maker codes
// are written.
constexpr std::uint32_t fourCharCode(const char (&code)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// What the constructor is given about the instance; VST3 hands over nothing.
struct InstanceInfo {};

}  // namespace iplug
