/*
 * Implements the layer's hooks so that each leaves its traces in public fields, which tests read
 * once the call has returned. Loading takes two steps: UnserializeState only fills `pendingValue`,
 * and CommitUnserializedState then moves it to `value`, so a chunk refused in between changes
 * nothing. The fields have no lock of their own.
 */
#pragma once
// A small real plug-in on the plug-in layer: passes audio through, records what the layer hands
// its hooks, and keeps a four-byte state behind a four-byte tag.

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/iplug/IPlugVST3.h"

namespace testhost {

inline iplug::Config recordingConfig() {
  iplug::Config config;
  config.channelIOStr = "2-2";
  config.pluginName = "Recorder";
  config.mfrName = "Tests";
  return config;
}

class RecordingPlugin : public iplug::IPlugVST3 {
 public:
  static constexpr char kTag[4] = {'R', 'e', 'c', '1'};

  explicit RecordingPlugin(bool* destroyed = nullptr, const iplug::Config& config = recordingConfig())
      : iplug::IPlugVST3(iplug::InstanceInfo{}, config), destroyed(destroyed) {}
  ~RecordingPlugin() override {
    // The flag belongs to the caller and must outlive the plug-in.
    if (destroyed != nullptr) *destroyed = true;
  }

  void OnReset() override {
    ++resets;
    if (onReset) onReset();
  }
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override {
    ++blocks;
    lastFrames = nFrames;
    connectedIn = NChannelsConnected(iplug::kInput);
    connectedOut = NChannelsConnected(iplug::kOutput);
    secondInputSilent = true;
    // Reads channel 1 even when it is not connected, so it relies on the layer for a readable
    // buffer.
    for (int i = 0; i < nFrames; ++i) secondInputSilent = secondInputSilent && inputs[1][i] == 0.0;
    for (int c = 0; c < connectedOut; ++c) {
      // In-place buffers need no copy, and memmove also allows partial overlap.
      if (inputs[c] != outputs[c]) std::memmove(outputs[c], inputs[c], sizeof(iplug::sample) * nFrames);
    }
  }
  bool SerializeState(iplug::IByteChunk& chunk) const override {
    chunk.PutBytes(kTag, sizeof kTag);
    chunk.PutBytes(&value, sizeof value);
    return true;
  }
  // Returns the position after the last byte read, so 8 for a start at 0, or 0 when the tag
  // differs or bytes run out.
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override {
    char tag[4];
    std::int32_t decoded = 0;
    const int afterTag = chunk.GetBytes(tag, sizeof tag, startPos);
    if (afterTag < 0 || std::memcmp(tag, kTag, sizeof tag) != 0) return 0;
    const int end = chunk.GetBytes(&decoded, sizeof decoded, afterTag);
    if (end < 0) return 0;
    pendingValue = decoded;
    return end;
  }
  void CommitUnserializedState() override {
    value = pendingValue;
    ++commits;
  }

  bool* destroyed;
  std::function<void()> onReset;
  int resets = 0;
  int blocks = 0;
  int lastFrames = -1;
  int connectedIn = -1;
  int connectedOut = -1;
  bool secondInputSilent = false;
  std::int32_t value = 0;
  std::int32_t pendingValue = 0;
  int commits = 0;
};

}  // namespace testhost
