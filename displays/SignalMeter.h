#pragma once
// The two-channel peak meter: on every frame it drains the plug-in's meter FIFO, runs rise and fall
// ballistics and a peak hold once per audio frame and channel on linear amplitudes, and draws per channel
// a bar, its level part, the hold marker, a 0 dB mark, the channel label and a dB readout of the held
// peak riding on the marker. Horizontal bars stacked (orientation 1) or vertical bars side by side.
// The editor builds one per window opening and writes its settings directly; the graphics context owns
// it, the plug-in owns the FIFO. Main thread only: settings and ballistic state are plain members.

#include <array>
#include <cstdint>
#include <string>

#include "controls/ControlBase.h"
#include "core/StereoFifo.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IRECT.h"

namespace qf::control {

template <std::uint8_t Channels>
class SignalMeter : public ControlBase {
  static_assert(Channels == 2, "the layout and the ballistics are written for two bars");

 public:
  // Ballistics from the meter's defaults (50 dB/s both ways, -80..0 dB, a 500 ms hold) at sampleRate;
  // both channels start at the range bottom. [main thread]
  SignalMeter(const iplug::igraphics::IRECT& bounds, int paramIdx, dsp::StereoFifo* source, int orientation,
              const design::Style& style, double sampleRate, const std::array<std::string, Channels>& labels);
  ~SignalMeter() override = default;

  // Lays out bars, labels and readouts from the text measurements and grows mRECT around the labels and
  // the readouts' whole travel; the hit rectangle stays the constructed bounds. [main thread]
  void OnInit() override;
  // Drains every pending frame, runs the ballistics on each, draws. [main thread]
  void Draw(iplug::igraphics::IGraphics& g) override;
  // True unless hidden: the meter redraws on every tick. [main thread]
  bool IsDirty() override;

  dsp::StereoFifo* source;  // not owned

  // Ballistic state, linear amplitudes (1.0 full scale).
  std::array<double, Channels> level;
  std::array<double, Channels> hold;
  std::array<double, Channels> peak;              // the running peak since the level last fell
  std::array<std::uint64_t, Channels> holdCount;  // frames since the hold was last raised

  std::array<std::string, Channels> channelLabels;
  std::array<iplug::igraphics::IRECT, Channels> barRects;
  std::array<iplug::igraphics::IRECT, Channels> channelLabelRects;
  std::array<iplug::igraphics::IRECT, Channels> readoutRects;  // at hold position 0

  // Settings, written by the editor. Whoever changes sampleRate, riseRate or fallRate recomputes riseCoef,
  // fallCoef and holdSamples too: the meter never derives one setting from another after construction.
  double sampleRate;
  double fallRate = 50.0;  // dB per second
  double riseRate = 50.0;  // dB per second
  double riseCoef;         // raises a level by riseRate / sampleRate dB
  double fallCoef;         // lowers a level by fallRate / sampleRate dB
  double rangeMinDb = -80.0;
  double rangeMaxDb = 0.0;
  double floorLevel = 1e-4;  // the level falls only while above this
  std::uint64_t holdSamples;
  int orientation;  // 1 horizontal bars, anything else vertical

 private:
  struct Readout {
    double holdDb;
    double levelFrac;  // share of the bar from its start, at most 1
    double holdFrac;
    std::string text;
  };

  void processFrame(const dsp::StereoFifo::Frame& frame);
  // Draws channel c's label and returns the numbers of its bar and readout.
  Readout channelReadout(iplug::igraphics::IGraphics& g, unsigned c);
};

extern template class SignalMeter<2>;

}  // namespace qf::control
