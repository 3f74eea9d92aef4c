#pragma once
// The host side of the VST3 calls the in-process tests make: a memory stream, parameter changes and
// one block of stereo audio. Objects live on the test's stack; their counts never delete them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IBStream.h"
#include "platform/vst3/IParameterChanges.h"
#include "platform/vst3/QueryInterface.h"
#include "platform/vst3/RefCount.h"

namespace testhost {

using namespace Steinberg;
using namespace Steinberg::Vst;

class MemoryStream : public IBStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> contents, int32 largestRead = INT32_MAX)
      : bytes(std::move(contents)), largestRead(largestRead) {}

  tresult queryInterface(const TUID iid, void** obj) override {
    return queryInterfaceOf<Expose<FUnknown>, Expose<IBStream>>(this, iid, obj);
  }
  uint32 addRef() override { return refs.addRef(); }
  uint32 release() override { return refs.release(); }
  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override {
    const auto left = static_cast<int64>(bytes.size()) - position;
    const auto n = static_cast<int32>(std::max<int64>(0, std::min<int64>({numBytes, left, largestRead})));
    if (n > 0) std::memcpy(buffer, bytes.data() + position, static_cast<std::size_t>(n));
    position += n;
    if (numBytesRead != nullptr) *numBytesRead = n;
    return n < numBytes ? shortReadResult : kResultOk;
  }
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override {
    const auto* from = static_cast<const std::uint8_t*>(buffer);
    if (static_cast<std::size_t>(position) + numBytes > bytes.size()) bytes.resize(position + numBytes);
    std::copy(from, from + numBytes, bytes.begin() + position);
    position += numBytes;
    if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
    return kResultOk;
  }
  tresult seek(int64 pos, int32 mode, int64* result) override {
    const int64 base = mode == kIBSeekSet   ? 0
                       : mode == kIBSeekCur ? position
                                            : static_cast<int64>(bytes.size());
    if (base + pos < 0) return kInvalidArgument;
    position = base + pos;
    if (result != nullptr) *result = position;
    return kResultOk;
  }
  tresult tell(int64* pos) override { return *pos = position, kResultOk; }

  std::vector<std::uint8_t> bytes;
  int64 position = 0;
  int32 largestRead = INT32_MAX;        // a host stream may hand out fewer bytes than asked per read
  tresult shortReadResult = kResultOk;  // and then say kResultFalse, though it did hand them out
  RefCount refs;
};

class ParamValueQueue : public IParamValueQueue {
 public:
  ParamValueQueue(ParamID id, std::vector<ParamValue> values) : id(id), values(std::move(values)) {}
  tresult queryInterface(const TUID iid, void** obj) override {
    return queryInterfaceOf<Expose<FUnknown>, Expose<IParamValueQueue>>(this, iid, obj);
  }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  ParamID getParameterId() override { return id; }
  int32 getPointCount() override { return static_cast<int32>(values.size()); }
  tresult getPoint(int32 index, int32* sampleOffset, ParamValue* value) override {
    if (index < 0 || index >= getPointCount()) return kResultFalse;
    *sampleOffset = index;
    *value = values[static_cast<std::size_t>(index)];
    return kResultTrue;
  }
  tresult addPoint(int32, ParamValue, int32*) override { return kResultFalse; }

  ParamID id;
  std::vector<ParamValue> values;
};

class ParameterChanges : public IParameterChanges {
 public:
  tresult queryInterface(const TUID iid, void** obj) override {
    return queryInterfaceOf<Expose<FUnknown>, Expose<IParameterChanges>>(this, iid, obj);
  }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  int32 getParameterCount() override { return static_cast<int32>(queues.size()); }
  IParamValueQueue* getParameterData(int32 index) override {
    return index >= 0 && index < getParameterCount() ? &queues[static_cast<std::size_t>(index)] : nullptr;
  }
  IParamValueQueue* addParameterData(const ParamID*, int32*) override { return nullptr; }

  std::vector<ParamValueQueue> queues;
};

// Deterministic samples that exercise every bit: signs, tiny (subnormal) and large magnitudes.
template <class T>
T testSample(std::uint32_t channel, std::uint32_t frame) {
  std::uint32_t x = (channel + 1) * 0x9E3779B9u ^ (frame * 0x85EBCA6Bu);
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  switch (x % 16) {
    case 0:
      return static_cast<T>(-0.0);
    case 1:
      return std::numeric_limits<T>::denorm_min() * static_cast<T>(x % 1000 + 1);
    case 2:
      return static_cast<T>(x) * static_cast<T>(1e20);
    default:
      return static_cast<T>(static_cast<double>(x) / 2147483648.0 - 1.0);
  }
}

// One block of host audio: the first bus of each direction, two channels each unless told fewer.
template <class T>
struct AudioBlock {
  AudioBlock(int frames, bool inPlace, int inputChannels = 2, int outputChannels = 2)
      : frames(frames),
        in(2, std::vector<T>(static_cast<std::size_t>(frames))),
        out(2, std::vector<T>(static_cast<std::size_t>(frames), static_cast<T>(7.0))) {
    for (std::uint32_t c = 0; c < 2; ++c) {
      for (int i = 0; i < frames; ++i) in[c][static_cast<std::size_t>(i)] = testSample<T>(c, i);
      inPointers[c] = in[c].data();
      outPointers[c] = inPlace ? in[c].data() : out[c].data();
    }
    original = in;
    inputBus.numChannels = inputChannels;
    outputBus.numChannels = outputChannels;
    if constexpr (sizeof(T) == 4) {
      inputBus.channelBuffers32 = inPointers;
      outputBus.channelBuffers32 = outPointers;
    } else {
      inputBus.channelBuffers64 = inPointers;
      outputBus.channelBuffers64 = outPointers;
    }
    data.symbolicSampleSize = sizeof(T) == 4 ? kSample32 : kSample64;
    data.numSamples = frames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
  }
  AudioBlock(const AudioBlock&) = delete;

  // The samples the host finds in output channel c after the call.
  const T* output(int c) const { return outPointers[c]; }
  // Whether output channel c holds exactly the input channel c had before the call.
  bool outputIsInput(int c) const {
    if (frames == 0) return true;
    return std::memcmp(output(c), original[c].data(), sizeof(T) * static_cast<std::size_t>(frames)) == 0;
  }

  int frames;
  std::vector<std::vector<T>> in, out, original;
  T* inPointers[2] = {};
  T* outPointers[2] = {};
  AudioBusBuffers inputBus{};
  AudioBusBuffers outputBus{};
  ProcessData data{};
};

// Sets up and starts processing as hosts do before audio flows; Plugin is component and processor.
template <class Plugin>
void startProcessing(Plugin& plugin, double rate, int block, int32 sampleSize) {
  ProcessSetup setup{kRealtime, sampleSize, block, rate};
  plugin.setupProcessing(&setup);
  plugin.setActive(true);
  plugin.setProcessing(true);
}

}  // namespace testhost
