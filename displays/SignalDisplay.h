#pragma once
// The interface of a display that shows a stretch of the captured signal, of a given duration at a given
// sample rate, read from a StereoFifo that the plug-in owns and outlives the display. The oscilloscope is
// its one implementation; the editor steers it through these three operations.

#include <cstdint>

#include "core/StereoFifo.h"
#include "dsp/LinearMap.h"
#include "platform/igraphics/IRECT.h"

namespace qf::control {

template <std::uint8_t Channels>
class SignalDisplay {
 public:
  // Stores the span asked for. [main thread]
  virtual void setDuration(double seconds) { duration = seconds; }
  // Returns the span shown, in seconds. [main thread]
  virtual double getDuration() { return duration; }
  // Stores the sample rate in Hz. [main thread]
  virtual void setSampleRate(double fs) { sampleRate = fs; }

  // +1 lands on the top and -1 on the bottom of the bounds given here; it does not follow later
  // changes of the control's rectangle.
  dsp::LinearMap yMap;
  dsp::StereoFifo* source;  // not owned
  double sampleRate;
  double maxDuration;  // the longest span shown: the length of the FIFO's history
  double duration;     // the span last asked for

 protected:
  SignalDisplay(const iplug::igraphics::IRECT& bounds, dsp::StereoFifo* source, double sampleRate,
                double maxDuration, double duration)
      : yMap(static_cast<int>(bounds.T), static_cast<int>(bounds.B), -1.f, 1.f),
        source(source),
        sampleRate(sampleRate),
        maxDuration(maxDuration),
        duration(duration) {}
  SignalDisplay(const SignalDisplay&) = delete;
  SignalDisplay& operator=(const SignalDisplay&) = delete;
  // Never deleted through this interface.
  ~SignalDisplay() = default;
};

}  // namespace qf::control
