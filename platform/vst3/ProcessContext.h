/*
 * Plain records read straight from memory, so field order and widths must stay as they are; the
 * bits in state say which optional fields may be used.
 */
#pragma once
// The host's transport and timing facts that may come with a block.

#include "platform/vst3/Types.h"

namespace Steinberg::Vst {

using TQuarterNotes = double;
using TSamples = int64;

struct Chord {
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct FrameRate {
  enum FrameRateFlags : uint32 { kPullDownRate = 1 << 0, kDropRate = 1 << 1 };
  // A whole number, so a fractional rate needs the flags: 30 with kPullDownRate means 30 * 1000 /
  // 1001, about 29.97.
  uint32 framesPerSecond;
  uint32 flags;
};

struct ProcessContext {
  enum StatesAndFlags : uint32 {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
    kContTimeValid = 1 << 17,
    kChordValid = 1 << 18,
  };

  // Test single bits, not equality: playing with a valid tempo gives 2 + 1024 = 1026. Four padding
  // bytes follow, as sampleRate is aligned to 8.
  uint32 state;
  double sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;
  TSamples continousTimeSamples;  // the interface's own spelling
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  // Signed, since the nearest clock may already have passed; read it only when kClockValid is set.
  int32 samplesToNextClock;
};

}  // namespace Steinberg::Vst
