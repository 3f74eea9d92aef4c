#pragma once
// The object a host instantiates for each insert: it passes the stereo audio through unchanged,
// captures every input frame into the oscilloscope and meter FIFOs unless the display is frozen,
// rebuilds both FIFOs whenever processing is set up or stopped, keeps the settings as its state, and
// owns the editor object. The host owns the plug-in through the plug-in layer's reference count.

#include <atomic>

#include "core/Settings.h"
#include "core/StereoFifo.h"
#include "editor/VistrelEditor.h"
#include "platform/iplug/IPlugVST3.h"

namespace qf::Vistrel {

// The maker and plug-in codes, in the configuration and in the class id.
inline constexpr std::uint32_t makerCode = iplug::fourCharCode("Qlfn");
inline constexpr std::uint32_t pluginCode = iplug::fourCharCode("Vstl");
// The version the class factory reports and the about box shows.
inline constexpr char versionText[] = "1.0.0";

class Vistrel : public iplug::IPlugVST3 {
 public:
  // Builds the plug-in at the layer's sample rate of the moment. [any thread, under MakePlug's mutex]
  explicit Vistrel(const iplug::InstanceInfo& info);
  ~Vistrel() override;

  // The layer's default, then the editor's restore. [main thread]
  void OnUIOpen() override;
  // Appends the settings as a MessagePack map; true. [the host's state thread]
  bool SerializeState(iplug::IByteChunk& chunk) const override;
  // Decodes the settings at startPos into a temporary record; returns the position past the map, or
  // 0 (nothing kept) when it does not decode. [the host's state thread]
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override;
  // Replaces the settings by the record UnserializeState decoded. [the host's state thread]
  void CommitUnserializedState() override;
  // Captures the frames unless frozen, then copies each connected output's input. [audio thread]
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  // Rebuilds both FIFOs empty for the current rate; with the editor open, hands its refresh to the
  // main thread. [the host's set-up thread]
  void OnReset() override;

  // Displays keep pointers to the FIFOs, which therefore never move.
  dsp::StereoFifo oscilloscopeFifo;
  dsp::StereoFifo meterFifo;
  Settings settings;  // written by the editor's callbacks, replaced by a state load; no lock
  std::atomic<bool> freeze{false};
  VistrelEditor editor;

 private:
  Settings unserializedSettings;
};

}  // namespace qf::Vistrel
