// Sizes, offsets and constant values that hosts compiled against the real interface rely on, as the
// VST3 binary interface fixes them for x86_64 Linux.

#include <cstddef>

#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"
#include "platform/vst3/IPlugView.h"
#include "platform/vst3/IPluginFactory.h"
#include "platform/vst3/ProcessContext.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

// The basic types from which the structures below are built. All checks run while compiling, so a
// changed layout stops the build.
static_assert(sizeof(TBool) == 1 && sizeof(TChar) == 2 && sizeof(tresult) == 4 && sizeof(TUID) == 16);
static_assert(sizeof(ParamID) == 4 && sizeof(ParamValue) == 8 && sizeof(SpeakerArrangement) == 8);
// 128 code units of 2 bytes make 256. A TUID has alignment 1, so it can stand anywhere in a
// structure without padding.
static_assert(sizeof(String128) == 256 && alignof(TUID) == 1);

// Text fields of 64, 256 and 128 bytes put flags at 448, and its 4 bytes end the structure at 452.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, vendor) == 0 && offsetof(PFactoryInfo, url) == 64);
static_assert(offsetof(PFactoryInfo, email) == 320 && offsetof(PFactoryInfo, flags) == 448);

// The 16 bytes of cid and 4 of cardinality put category at 20; its 32 bytes and the 64 of name end
// at 116.
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cid) == 0 && offsetof(PClassInfo, cardinality) == 16);
static_assert(offsetof(PClassInfo, category) == 20 && offsetof(PClassInfo, name) == 52);

// The first 116 bytes match PClassInfo, and the new fields follow: 4 bytes of flags, 128 of
// subCategories, then three texts of 64 bytes each, 248 + 3 * 64 = 440.
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, cardinality) == 16 && offsetof(PClassInfo2, category) == 20);
static_assert(offsetof(PClassInfo2, name) == 52 && offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248);
static_assert(offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);

// Here name, vendor, version and sdkVersion hold 16-bit characters, so each takes 128 bytes and
// not 64: name runs from 52 to 180. category and subCategories keep their 32 and 128 bytes.
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4);
static_assert(offsetof(PClassInfoW, category) == 20 && offsetof(PClassInfoW, name) == 52);
static_assert(offsetof(PClassInfoW, classFlags) == 180 && offsetof(PClassInfoW, subCategories) == 184);
static_assert(offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, version) == 440);
static_assert(offsetof(PClassInfoW, sdkVersion) == 568);

// Three 4-byte fields end at 12, and sampleRate needs a multiple of 8, so 4 bytes of padding
// precede it.
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, processMode) == 0 && offsetof(ProcessSetup, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessSetup, maxSamplesPerBlock) == 8 && offsetof(ProcessSetup, sampleRate) == 16);

static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, numChannels) == 0 && offsetof(AudioBusBuffers, silenceFlags) == 8);
// Both pointers share offset 16, because they are the two members of a union. symbolicSampleSize
// in ProcessData tells which one is in use.
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(offsetof(AudioBusBuffers, channelBuffers64) == 16);

// Five 4-byte fields end at 20, so the first pointer moves up to 24. Seven pointers of 8 bytes
// follow, 24 + 56 = 80.
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8);
static_assert(offsetof(ProcessData, processMode) == 0 && offsetof(ProcessData, symbolicSampleSize) == 4);
static_assert(offsetof(ProcessData, numSamples) == 8 && offsetof(ProcessData, numInputs) == 12);
static_assert(offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24);
static_assert(offsetof(ProcessData, outputs) == 32 && offsetof(ProcessData, inputParameterChanges) == 40);
static_assert(offsetof(ProcessData, outputParameterChanges) == 48 &&
              offsetof(ProcessData, inputEvents) == 56);
static_assert(offsetof(ProcessData, outputEvents) == 64 && offsetof(ProcessData, processContext) == 72);

// name starts at 12 and takes 256 bytes, which puts busType at 268.
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, mediaType) == 0 && offsetof(BusInfo, direction) == 4);
static_assert(offsetof(BusInfo, channelCount) == 8 && offsetof(BusInfo, name) == 12);
static_assert(offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);

static_assert(sizeof(RoutingInfo) == 12 && alignof(RoutingInfo) == 4);
static_assert(offsetof(RoutingInfo, busIndex) == 4 && offsetof(RoutingInfo, channel) == 8);

// Three String128 texts at 4, 260 and 516 end at 772. The 4 bytes of stepCount then bring the
// default value to 776, a multiple of 8, so there is no padding in the structure.
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, id) == 0 && offsetof(ParameterInfo, title) == 4);
static_assert(offsetof(ParameterInfo, shortTitle) == 260 && offsetof(ParameterInfo, units) == 516);
static_assert(offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

static_assert(sizeof(ViewRect) == 16 && alignof(ViewRect) == 4);
static_assert(offsetof(ViewRect, top) == 4 && offsetof(ViewRect, right) == 8 &&
              offsetof(ViewRect, bottom) == 12);

// state takes 4 bytes and is padded to 8, since sampleRate is a double.
static_assert(sizeof(ProcessContext) == 112 && alignof(ProcessContext) == 8);
static_assert(offsetof(ProcessContext, state) == 0 && offsetof(ProcessContext, sampleRate) == 8);
static_assert(offsetof(ProcessContext, projectTimeSamples) == 16 &&
              offsetof(ProcessContext, systemTime) == 24);
// The spelling of this field is that of the VST3 interface itself.
static_assert(offsetof(ProcessContext, continousTimeSamples) == 32);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40);
static_assert(offsetof(ProcessContext, barPositionMusic) == 48 &&
              offsetof(ProcessContext, cycleStartMusic) == 56);
static_assert(offsetof(ProcessContext, cycleEndMusic) == 64 && offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, timeSigDenominator) == 84);
static_assert(offsetof(ProcessContext, chord) == 88 && offsetof(ProcessContext, smpteOffsetSubframes) == 92);
// The 8 bytes of FrameRate lead to 104. The last field ends at 108, and the size is rounded up to
// 112 to keep the alignment of 8.
static_assert(offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);
static_assert(sizeof(Chord) == 4 && sizeof(FrameRate) == 8);

// Linux result codes, not the Windows ones.
static_assert(kNoInterface == -1 && kResultOk == 0 && kResultTrue == 0 && kResultFalse == 1);
// kResultOk and kResultTrue are both 0 while kResultFalse is 1, so a result must be compared with
// a constant and not read as a boolean.
static_assert(kInvalidArgument == 2 && kNotImplemented == 3 && kInternalError == 4);
static_assert(kNotInitialized == 5 && kOutOfMemory == 6);

// Stereo is the two lowest speaker bits, left and right. Mono is a speaker of its own, bit 19, and
// not the left one alone.
static_assert(SpeakerArr::kStereo == 0x3 && SpeakerArr::kMono == 0x80000);
static_assert(kSample32 == 0 && kSample64 == 1 && kAudio == 0 && kEvent == 1 && kInput == 0 && kOutput == 1);
static_assert(kMain == 0 && BusInfo::kDefaultActive == 1);
// Flags are single bits, here bit 0 and bit 16, so they can be combined.
static_assert((ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass) == 0x00010001);
static_assert(PFactoryInfo::kUnicode == 16 && PClassInfo::kManyInstances == 0x7FFFFFFF);
static_assert(kSimpleModeSupported == 2 && kDistributable == 1);
// The first two are separate bits that can go into one restart call, while kInfiniteTail is the
// largest 32-bit value.
static_assert(kParamValuesChanged == 4 && kLatencyChanged == 8 && kInfiniteTail == 0xFFFFFFFFu);
static_assert(IBStream::kIBSeekSet == 0 && IBStream::kIBSeekCur == 1 && IBStream::kIBSeekEnd == 2);
