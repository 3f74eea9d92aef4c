/*
 * Presents a stereo effect to a VST3 host as one object that is component, audio processor and
 * edit controller together, so all three roles share one state. The host must call setupProcessing
 * before sending audio, because it sizes the scratch buffers process relies on. Audio goes from
 * process, in slices no longer than that size, to ProcessBlock, in double precision whatever the
 * host sends. The bypass switch is the one parameter, an atomic written by automation,
 * setParamNormalized and setState. State transfer, resets and editor refreshes take the UI lock;
 * process itself does not.
 */
#include "platform/iplug/IPlugVST3.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/iplug/Guarded.h"
#include "platform/iplug/IPlugVST3View.h"
#include "platform/vst3/QueryInterface.h"
#include "platform/vst3/StringCopy.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Bytes asked for per read in readWholeStream, which keeps a buffer of this size on the stack.
constexpr int32 kStatePieceSize = 128;

// The one threshold for automation, text and controller values, so they agree on what counts as
// on; exactly 0.5 is on.
bool bypassOn(ParamValue normalized) { return normalized >= 0.5; }

// The shared test for the only bus offered per direction: event buses and any index but 0 fail it.
bool isMainAudioBus(MediaType type, BusDirection dir, int32 index) {
  return type == kAudio && (dir == kInput || dir == kOutput) && index == 0;
}

// HostSample must match the block's symbolicSampleSize: the bus holds one channel array that can
// be read under either type.
template <class HostSample>
HostSample** channelsOf(const AudioBusBuffers& bus) {
  if constexpr (std::is_same_v<HostSample, Sample32>) {
    return bus.channelBuffers32;
  } else {
    return bus.channelBuffers64;
  }
}

// The leading channels of the first bus that carry a buffer, at most `limit`.
template <class HostSample>
int connectedChannels(int32 numBuses, const AudioBusBuffers* buses, int limit) {
  // Counting stops at the first null buffer, so channels 0 to n - 1 can all be dereferenced:
  // {left, null} gives 1, and {null, right} gives 0.
  if (numBuses < 1 || buses == nullptr) return 0;
  HostSample** channels = channelsOf<HostSample>(buses[0]);
  if (channels == nullptr) return 0;
  // A negative channel count from the host ends as 0, since the loop below never starts.
  const int declared = std::min(buses[0].numChannels, limit);
  int n = 0;
  while (n < declared && channels[n] != nullptr) ++n;
  return n;
}

// Host buffers may be the same for input and output (in place).
template <class T>
void copySamples(const T* from, T* to, int n) {
  // Uses memmove rather than memcpy because host buffers may also overlap in part.
  if (from != to) std::memmove(to, from, sizeof(T) * static_cast<std::size_t>(n));
}

// Widens or narrows a channel. Written four at a time so that the compiler turns each group into
// one vector conversion: a sample-by-sample loop costs more than the rest of the layer.
template <class From, class To>
void convertSamples(const From* __restrict from, To* __restrict to, int n) {
  // __restrict demands that the two ranges do not overlap; the callers keep to that by having the
  // layer's own scratch on one side.
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    to[i] = static_cast<To>(from[i]);
    to[i + 1] = static_cast<To>(from[i + 1]);
    to[i + 2] = static_cast<To>(from[i + 2]);
    to[i + 3] = static_cast<To>(from[i + 3]);
  }
  // Takes the remainder the groups leave: with n = 10 they cover 0 to 7 and this loop does 8 and
  // 9.
  for (; i < n; ++i) to[i] = static_cast<To>(from[i]);
}

}  // namespace

IPlugVST3::IPlugVST3(const InstanceInfo&, const Config& config) : mConfig(config) {
  // The rest of the class is built on these limits: one stereo bus each way, bypass as the sole
  // parameter, and a state read back as a single run of bytes.
  if (config.nParams != 0 || config.channelIOStr != "2-2" || !config.plugDoesChunks) {
    throw std::invalid_argument("IPlugVST3 serves stereo effects without own parameters, state as one chunk");
  }
  if (config.plugHasUI)
    SetEditorSizeLimits(
        {config.plugMinWidth, config.plugMaxWidth, config.plugMinHeight, config.plugMaxHeight});
}

IPlugVST3::~IPlugVST3() {
  // Covers a host that drops the object without calling terminate, which would have released the
  // handler and cleared the pointer.
  if (mComponentHandler != nullptr) mComponentHandler->release();
}

// ---- Editor ----

void IPlugVST3::OnUIClose() {
  std::lock_guard lock(GetUILock());
  // A refresh still waiting was meant for the editor now closing, so it must not run later.
  mPendingUIRefresh = nullptr;
}

// Holds one refresh at a time: a newer request replaces one that has not run yet, and without an
// open editor the request is dropped.
void IPlugVST3::RequestUIRefresh(std::function<void()> refresh) {
  std::lock_guard lock(GetUILock());
  if (GetUI() != nullptr) mPendingUIRefresh = std::move(refresh);
}

void IPlugVST3::RunPendingUIRefresh() {
  std::lock_guard lock(GetUILock());
  if (GetUI() == nullptr || !mPendingUIRefresh) return;
  // The slot is emptied before the call, so a refresh runs once even if it throws. The lock stays
  // held meanwhile, which makes an OnUIClose on another thread wait for it to finish.
  const std::function<void()> refresh = std::exchange(mPendingUIRefresh, nullptr);
  refresh();
}

// ---- FUnknown ----

tresult IPlugVST3::queryInterface(const TUID iid, void** obj) {
  // No IConnectionPoint: hosts connect only separate processor and controller objects.
  return queryInterfaceOf<Expose<FUnknown, IComponent>, Expose<IPluginBase, IComponent>, Expose<IComponent>,
                          Expose<IAudioProcessor>, Expose<IProcessContextRequirements>,
                          Expose<IEditController>>(this, iid, obj);
}

uint32 IPlugVST3::addRef() { return mRefs.addRef(); }

uint32 IPlugVST3::release() {
  // The count is kept in a local because mRefs is gone after the delete; nothing of the object may
  // be touched from there on.
  const uint32 count = mRefs.release();
  if (count == 0) delete this;
  return count;
}

// ---- IPluginBase ----

tresult IPlugVST3::initialize(FUnknown*) { return kResultOk; }

tresult IPlugVST3::terminate() {
  // Clearing the pointer keeps a second terminate, or the destructor, from releasing the handler
  // again.
  if (mComponentHandler != nullptr) std::exchange(mComponentHandler, nullptr)->release();
  return kResultOk;
}

// ---- IComponent ----

tresult IPlugVST3::getControllerClassId(TUID) { return kNotImplemented; }  // one object: no controller class

tresult IPlugVST3::setIoMode(IoMode) { return kNotImplemented; }

int32 IPlugVST3::getBusCount(MediaType type, BusDirection dir) {
  return type == kAudio && (dir == kInput || dir == kOutput) ? 1 : 0;
}

tresult IPlugVST3::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo* bus) {
  if (bus == nullptr || !isMainAudioBus(type, dir, index)) return kInvalidArgument;
  bus->mediaType = kAudio;
  bus->direction = dir;
  bus->channelCount = kChannels;
  copyToUtf16(bus->name, dir == kInput ? "Input" : "Output");
  bus->busType = kMain;
  bus->flags = BusInfo::kDefaultActive;
  return kResultTrue;
}

tresult IPlugVST3::getRoutingInfo(RoutingInfo*, RoutingInfo*) { return kNotImplemented; }

tresult IPlugVST3::activateBus(MediaType type, BusDirection dir, int32 index, TBool) {
  // What each block really carries is read from its buffers, so activation needs no bookkeeping.
  return isMainAudioBus(type, dir, index) ? kResultOk : kInvalidArgument;
}

// Nothing to do here: setupProcessing allocates the buffers and setProcessing resets when
// processing stops.
tresult IPlugVST3::setActive(TBool) { return kResultOk; }

// Writes the plug-in's own bytes followed by a four-byte bypass word, so 100 bytes of plug-in
// state make a 104-byte stream. setState depends on this order.
tresult IPlugVST3::getState(IBStream* state) {
  if (state == nullptr) return kInvalidArgument;
  return guarded([&]() -> tresult {
    IByteChunk chunk;
    {
      // The lock covers only the serializing; the host's stream is written after it is released,
      // so a slow stream does not hold up the editor.
      std::lock_guard lock(GetUILock());
      if (!SerializeState(chunk)) return kResultFalse;
    }
    const int32 bypassWord = GetBypassed() ? 1 : 0;  // machine byte order
    chunk.PutBytes(&bypassWord, sizeof bypassWord);
    int32 written = 0;
    const tresult result = state->write(const_cast<std::uint8_t*>(chunk.GetData()), chunk.Size(), &written);
    // A short write counts as failure, because a truncated state would lack its bypass word.
    return result == kResultOk && written == chunk.Size() ? kResultOk : kResultFalse;
  });
}

// Collects the stream until a read fails or brings no bytes. A failed read is taken as the end,
// not as an error, so it is left to setState to refuse a state that came out too short.
tresult IPlugVST3::readWholeStream(IBStream* stream, IByteChunk& chunk) {
  char piece[kStatePieceSize];
  for (;;) {
    int32 got = 0;
    const tresult result = stream->read(piece, kStatePieceSize, &got);
    // Some hosts' streams report a short read, the last piece with its bytes, as a failure.
    got = std::clamp(got, 0, kStatePieceSize);
    // Compares by subtraction because adding first could overflow the int that holds the chunk's
    // size.
    if (chunk.Size() > INT_MAX - got) return kOutOfMemory;
    chunk.PutBytes(piece, got);
    if (result != kResultOk || got == 0) return kResultOk;
  }
}

tresult IPlugVST3::setState(IBStream* state) {
  if (state == nullptr) return kInvalidArgument;
  return guarded([&]() -> tresult {
    IByteChunk chunk;
    // The host's stream is read to its end before the lock is taken.
    if (const tresult read = readWholeStream(state, chunk); read != kResultOk) return read;
    std::lock_guard lock(GetUILock());
    // Returns the position after the plug-in's own bytes, which is where the bypass word starts;
    // zero or less means the bytes were refused.
    const int end = UnserializeState(chunk, 0);
    if (end <= 0) return kResultFalse;
    int32 bypassWord = 0;
    // With end = 100 the word fills bytes 100 to 103; a chunk of 102 bytes yields -1 and the whole
    // state is refused. Bytes after the word are ignored.
    if (chunk.GetBytes(&bypassWord, sizeof bypassWord, end) < 0) return kResultFalse;
    // Only now that the whole state has read does anything change.
    CommitUnserializedState();
    mBypassed.store(bypassWord != 0, std::memory_order_relaxed);
    return kResultOk;
  });
}

// ---- IAudioProcessor ----

tresult IPlugVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                      int32 numOuts) {
  // Checked first because the comparison below reads element 0 of both arrays.
  if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr)) {
    return kInvalidArgument;
  }
  const bool stereo =
      numIns == 1 && numOuts == 1 && inputs[0] == SpeakerArr::kStereo && outputs[0] == SpeakerArr::kStereo;
  return stereo ? kResultTrue : kResultFalse;  // anything else: we stay stereo
}

tresult IPlugVST3::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) {
  if (arr == nullptr || !isMainAudioBus(kAudio, dir, index)) return kInvalidArgument;
  *arr = SpeakerArr::kStereo;
  return kResultTrue;
}

tresult IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

// The result is unsigned, so a negative configured latency would otherwise turn into a huge one.
uint32 IPlugVST3::getLatencySamples() { return static_cast<uint32>(std::max(mConfig.latency, 0)); }

tresult IPlugVST3::setupProcessing(ProcessSetup* setup) {
  if (setup == nullptr) return kInvalidArgument;
  if (setup->symbolicSampleSize != kSample32 && setup->symbolicSampleSize != kSample64) return kResultFalse;
  // The rate sizes buffers downstream: a rate that is not a positive number cannot be honoured.
  if (!std::isfinite(setup->sampleRate) || setup->sampleRate <= 0 || setup->maxSamplesPerBlock < 0) {
    return kInvalidArgument;
  }
  return guarded([&]() -> tresult {
    std::lock_guard lock(GetUILock());
    // One block of zeros plus one per input and output channel: two channels and 512 samples make
    // 5 * 512 = 2560. Allocating before anything changes means that running out of memory leaves
    // the old set-up in force. A maximum of 0 is accepted, but process then reports
    // kNotInitialized.
    std::vector<sample> scratch((1 + 2 * kChannels) * static_cast<std::size_t>(setup->maxSamplesPerBlock),
                                0.0);
    const int oldBlockSize = GetBlockSize();
    const double oldSampleRate = GetSampleRate();
    // Must come before OnReset so that the plug-in resets against the new rate and block size.
    // Afterwards the local vector holds the old buffers, ready to be swapped back.
    useScratch(scratch, setup->maxSamplesPerBlock, setup->sampleRate);
    try {
      OnReset();
    } catch (...) {
      // What the plug-in sized for the old set-up must go on matching what the layer reports.
      useScratch(scratch, oldBlockSize, oldSampleRate);
      // Passed on to guarded, which turns it into a result code for the host.
      throw;
    }
    return kResultOk;
  });
}

// Installs a buffer set by swapping, which allocates nothing, so setupProcessing can use the same
// call to roll back. The vector must hold (1 + 2 * kChannels) * blockSize samples.
void IPlugVST3::useScratch(std::vector<sample>& scratch, int blockSize, double sampleRate) {
  const auto block = static_cast<std::size_t>(blockSize);
  mScratch.swap(scratch);
  // Block 0 stands in for missing inputs. The layer never writes to it, and it stays silent only
  // while ProcessBlock leaves its inputs unmodified.
  mZeros = mScratch.data();
  for (int c = 0; c < kChannels; ++c) {
    // With two channels and blocks of 512, the inputs start at 512 and 1024 and the outputs at
    // 1536 and 2048.
    mScratchIn[c] = mScratch.data() + (1 + c) * block;
    mScratchOut[c] = mScratch.data() + (1 + kChannels + c) * block;
  }
  mMaxBlockSize.store(blockSize, std::memory_order_relaxed);
  mSampleRate.store(sampleRate, std::memory_order_relaxed);
}

tresult IPlugVST3::setProcessing(TBool state) {
  // Only stopping resets the plug-in; starting changes nothing.
  if (state) return kResultOk;
  return guarded([&]() -> tresult {
    std::lock_guard lock(GetUILock());
    OnReset();
    return kResultOk;
  });
}

void IPlugVST3::readParameterChanges(IParameterChanges* changes) {
  if (changes == nullptr) return;
  const int32 queues = changes->getParameterCount();
  for (int32 i = 0; i < queues; ++i) {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (queue == nullptr || queue->getParameterId() != kBypassParamId) continue;
    const int32 points = queue->getPointCount();
    // getPoint needs somewhere to put the offset, but its value is not used.
    int32 offset = 0;
    ParamValue value = 0;
    // The switch acts per block: its last point in the block holds.
    if (points > 0 && queue->getPoint(points - 1, &offset, &value) == kResultTrue) {
      mBypassed.store(bypassOn(value), std::memory_order_relaxed);
    }
  }
}

// Handles one piece of the block, at most mMaxBlockSize frames, since the scratch channels are no
// longer than that. Channels are counted afresh for each piece.
template <class HostSample>
void IPlugVST3::processSlice(const ProcessData& data, int offset, int nFrames) {
  const int connectedIn = connectedChannels<HostSample>(data.numInputs, data.inputs, kChannels);
  const int connectedOut = connectedChannels<HostSample>(data.numOutputs, data.outputs, kChannels);
  // With no connected channel the bus array itself may be null, so it is indexed only when the
  // count is positive.
  HostSample** in = connectedIn > 0 ? channelsOf<HostSample>(data.inputs[0]) : nullptr;
  HostSample** out = connectedOut > 0 ? channelsOf<HostSample>(data.outputs[0]) : nullptr;
  mConnected[kInput] = connectedIn;
  mConnected[kOutput] = connectedOut;

  // Bypass skips ProcessBlock entirely. With one input and two outputs, the first output gets the
  // copy and the second gets zeros.
  if (GetBypassed()) {
    for (int c = 0; c < connectedOut; ++c) {
      HostSample* to = out[c] + offset;
      if (c < connectedIn) {
        copySamples(in[c] + offset, to, nFrames);
      } else {
        std::fill_n(to, nFrames, HostSample{0});
      }
    }
    return;
  }

  for (int c = 0; c < kChannels; ++c) {
    if (c >= connectedIn) {
      mInputs[c] = mZeros;
    } else if constexpr (std::is_same_v<HostSample, sample>) {
      // Double-precision hosts are served without copying, so ProcessBlock may find the same
      // buffer as input and output.
      mInputs[c] = in[c] + offset;
    } else {
      // Every connected input is copied out before any output is written, so in-place buffers do
      // no harm on this path.
      convertSamples(in[c] + offset, mScratchIn[c], nFrames);
      mInputs[c] = mScratchIn[c];
    }
    if constexpr (std::is_same_v<HostSample, sample>) {
      // An unconnected output still gets scratch to write to, so ProcessBlock can count on
      // kChannels valid pointers; what lands there is dropped.
      mOutputs[c] = c < connectedOut ? out[c] + offset : mScratchOut[c];
    } else {
      mOutputs[c] = mScratchOut[c];
    }
  }
  ProcessBlock(mInputs, mOutputs, nFrames);
  if constexpr (!std::is_same_v<HostSample, sample>) {
    for (int c = 0; c < connectedOut; ++c) {
      convertSamples(mScratchOut[c], out[c] + offset, nFrames);
    }
  }
}

tresult IPlugVST3::process(ProcessData* data) {
  if (data == nullptr) return kInvalidArgument;
  if (data->symbolicSampleSize != kSample32 && data->symbolicSampleSize != kSample64) return kInvalidArgument;
  // Comes before the sample count is checked, so that a call without audio still moves the bypass
  // switch.
  readParameterChanges(data->inputParameterChanges);
  if (data->numSamples <= 0) return kResultOk;  // a flush: parameters only
  const int block = mMaxBlockSize.load(std::memory_order_relaxed);
  // A block size of 0 would also keep the loop below from ever advancing.
  if (block <= 0) return kNotInitialized;
  // A host that sends more than it set up gets its block in pieces rather than an overrun.
  for (int offset = 0; offset < data->numSamples; offset += block) {
    // With a set-up of 512, a block of 1200 samples runs as 512, 512 and 176.
    const int n = std::min(block, data->numSamples - offset);
    if (data->symbolicSampleSize == kSample32) {
      processSlice<Sample32>(*data, offset, n);
    } else {
      processSlice<Sample64>(*data, offset, n);
    }
  }
  // The layer does not track silence, so no output is flagged silent, even one just filled with
  // zeros.
  for (int32 b = 0; data->outputs != nullptr && b < data->numOutputs; ++b) data->outputs[b].silenceFlags = 0;
  return kResultOk;
}

uint32 IPlugVST3::getTailSamples() { return kNoTail; }

// Asks for no transport or tempo data, as process never reads the context.
uint32 IPlugVST3::getProcessContextRequirements() { return 0; }

// ---- IEditController ----

// The component chunk is our own, and IComponent::setState has already applied it to this object.
tresult IPlugVST3::setComponentState(IBStream*) { return kResultOk; }

// All state lives in the component chunk; the controller has none of its own.
tresult IPlugVST3::setControllerState(IBStream*) { return kResultOk; }
tresult IPlugVST3::getControllerState(IBStream*) { return kResultOk; }

int32 IPlugVST3::getParameterCount() { return 1; }

tresult IPlugVST3::getParameterInfo(int32 paramIndex, ParameterInfo* info) {
  if (paramIndex != 0 || info == nullptr) return kResultFalse;
  info->id = kBypassParamId;
  copyToUtf16(info->title, "Bypass");
  copyToUtf16(info->shortTitle, "Bypass");
  copyToUtf16(info->units, "");
  // One step is how VST3 describes a two-state switch.
  info->stepCount = 1;
  info->defaultNormalizedValue = 0.0;
  info->unitId = kRootUnitId;
  info->flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass;
  return kResultTrue;
}

tresult IPlugVST3::getParamStringByValue(ParamID id, ParamValue valueNormalized, TChar* string) {
  if (id != kBypassParamId || string == nullptr) return kInvalidArgument;
  copyToUtf16(string, 128, bypassOn(valueNormalized) ? "on" : "off");
  return kResultTrue;
}

tresult IPlugVST3::getParamValueByString(ParamID id, TChar* string, ParamValue* valueNormalized) {
  if (id != kBypassParamId || string == nullptr || valueNormalized == nullptr) return kInvalidArgument;
  const std::string text = fromUtf16(string, 128);
  // The match is exact, so "On" is refused and the caller's value stays as it was.
  if (text != "off" && text != "on") return kResultFalse;
  *valueNormalized = text == "on" ? 1.0 : 0.0;
  return kResultTrue;
}

ParamValue IPlugVST3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  if (id != kBypassParamId) return valueNormalized;
  return bypassOn(valueNormalized) ? 1.0 : 0.0;
}

ParamValue IPlugVST3::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  if (id != kBypassParamId) return plainValue;
  // Limits without snapping: 3 becomes 1, but 0.3 stays 0.3, which bypassOn later reads as off.
  return std::clamp(plainValue, 0.0, 1.0);
}

ParamValue IPlugVST3::getParamNormalized(ParamID id) {
  return id == kBypassParamId && GetBypassed() ? 1.0 : 0.0;
}

tresult IPlugVST3::setParamNormalized(ParamID id, ParamValue value) {
  if (id != kBypassParamId) return kInvalidArgument;
  // Writes the same atomic that process uses, so the change takes effect without passing through a
  // parameter queue.
  mBypassed.store(bypassOn(value), std::memory_order_relaxed);
  return kResultTrue;
}

tresult IPlugVST3::setComponentHandler(IComponentHandler* handler) {
  // Taking the new reference first matters when the host passes the handler already held:
  // releasing first could destroy it.
  if (handler != nullptr) handler->addRef();
  if (mComponentHandler != nullptr) mComponentHandler->release();
  mComponentHandler = handler;
  return kResultTrue;
}

IPlugView* IPlugVST3::createView(FIDString name) {
  // "editor" is the only view type offered; any other name gets null, as does a plug-in without a
  // UI.
  if (!mConfig.plugHasUI || name == nullptr || std::strcmp(name, "editor") != 0) return nullptr;
  try {
    return new IPlugVST3View(*this);
  } catch (...) {
    return nullptr;
  }
}

void IPlugVST3::ResizeHostWindow(int widthPixels, int heightPixels) {
  // Held through the resize, so that mView is checked and used under one lock.
  std::lock_guard lock(GetUILock());
  if (mView != nullptr) mView->ResizeFromEditor(widthPixels, heightPixels);
}

}  // namespace iplug
