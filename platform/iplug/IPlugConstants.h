#pragma once
// Small shared names of the plug-in layer.

namespace iplug {

// The sample type every plug-in processes, whatever the host's buffers hold.
using sample = double;

// A direction of audio: 0 input, 1 output.
enum ERoute { kInput = 0, kOutput = 1 };

// What the constructor is given about the instance; VST3 hands over nothing.
struct InstanceInfo {};

}  // namespace iplug
