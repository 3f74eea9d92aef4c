#pragma once
// The audio side of the component: bus arrangements, processing set-up and the per-block call.

#include "platform/vst3/FUnknown.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IParameterChanges.h"
#include "platform/vst3/ProcessContext.h"

namespace Steinberg::Vst {

using Sample32 = float;
using Sample64 = double;
using SampleRate = double;
using SpeakerArrangement = uint64;  // a set of speaker bits
using Speaker = uint64;

class IEventList;  // no event buses here: only ever passed on as a pointer

namespace SpeakerArr {
inline constexpr SpeakerArrangement kEmpty = 0;
inline constexpr SpeakerArrangement kMono = Speaker(1) << 19;                         // speaker M, not bit 0
inline constexpr SpeakerArrangement kStereo = (Speaker(1) << 0) | (Speaker(1) << 1);  // L | R
}  // namespace SpeakerArr

enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };

inline constexpr uint32 kNoTail = 0;
inline constexpr uint32 kInfiniteTail = 0xFFFFFFFFu;

struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

struct AudioBusBuffers {
  int32 numChannels;
  uint64 silenceFlags;  // bit n set: channel n is all zeros
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;   // audio input buses
  int32 numOutputs;  // audio output buses
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;   // may be null
  IParameterChanges* outputParameterChanges;  // may be null
  IEventList* inputEvents;                    // may be null
  IEventList* outputEvents;                   // may be null
  ProcessContext* processContext;             // may be null
};

class IAudioProcessor : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D>;

  // Asks for these arrangements; kResultTrue when taken, kResultFalse when the component keeps its
  // own. [main thread]
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                     int32 numOuts) = 0;
  // Stores the arrangement of one bus. [main thread]
  virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement* arr) = 0;
  // kResultTrue when blocks of this sample size (kSample32, kSample64) can be processed. [main thread]
  virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
  // Returns the latency in samples. [main thread]
  virtual uint32 getLatencySamples() = 0;
  // Takes the sample rate, block size and sample size while inactive. [main thread]
  virtual tresult setupProcessing(ProcessSetup* setup) = 0;
  // Starts or stops the stream of process calls. [main or audio thread]
  virtual tresult setProcessing(TBool state) = 0;
  // Processes one block. [audio thread]
  virtual tresult process(ProcessData* data) = 0;
  // Returns the tail length in samples (kNoTail, kInfiniteTail). [main thread]
  virtual uint32 getTailSamples() = 0;
};

class IProcessContextRequirements : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0>;

  enum Flags : uint32 {
    kNeedSystemTime = 1 << 0,
    kNeedContinousTimeSamples = 1 << 1,
    kNeedProjectTimeMusic = 1 << 2,
    kNeedBarPositionMusic = 1 << 3,
    kNeedCycleMusic = 1 << 4,
    kNeedSamplesToNextClock = 1 << 5,
    kNeedTempo = 1 << 6,
    kNeedTimeSignature = 1 << 7,
    kNeedChord = 1 << 8,
    kNeedFrameRate = 1 << 9,
    kNeedTransportState = 1 << 10,
  };

  // Returns the ProcessContext fields the component needs (Flags); 0 for none. [main thread]
  virtual uint32 getProcessContextRequirements() = 0;
};

}  // namespace Steinberg::Vst
