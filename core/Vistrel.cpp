/*
 * Feeds both display FIFOs from the audio callback and moves the settings in and out of the host's
 * state. Each block's frames go into the FIFOs first and then from input to output; the displays
 * read them later on the main thread. Loading takes two steps, decoding into a spare record and
 * then committing it, so a failed decode leaves the live settings alone.
 */
#include "core/Vistrel.h"

#include <cstring>

#include "core/BuildSettings.h"
#include "core/VistrelFactory.h"

namespace qf::Vistrel {
namespace {

constexpr double oscilloscopeSeconds = 4.0;
constexpr double meterSeconds = 0.25;
constexpr dsp::StereoFifo::Frame silence{0.0, 0.0};

// Whole frames of `seconds` at `rate`, truncated.
std::uint64_t framesOf(double rate, double seconds) { return static_cast<std::uint64_t>(rate * seconds); }

iplug::Config makeConfig() {
  iplug::Config c;
  c.nParams = 0;
  c.nPresets = 1;
  c.channelIOStr = "2-2";
  c.pluginName = "Vistrel";
  c.productName = "";
  c.mfrName = "Quillfern";
  c.vendorVersion = 65536;  // 1.0.0
  c.uniqueID = static_cast<int>(pluginCode);
  c.mfrID = static_cast<int>(makerCode);
  c.latency = 0;
  c.plugDoesMidiIn = false;
  c.plugDoesMidiOut = false;
  c.plugDoesMPE = false;
  c.plugDoesChunks = true;
  c.plugType = 0;
  c.plugHasUI = true;
  // The default size has to agree with the 832 x 464 that MakeGraphics opens; the limits are half
  // and twice it, 416 to 1664 and 232 to 928.
  c.plugWidth = 832;
  c.plugHeight = 464;
  c.plugMinWidth = 416;
  c.plugMaxWidth = 1664;
  c.plugMinHeight = 232;
  c.plugMaxHeight = 928;
  c.plugHostResize = false;
  c.bundleID = build::bundleID;
  return c;
}

}  // namespace

// The base is built first, so GetSampleRate can answer when the FIFOs are sized: at 48000 Hz they
// hold 192000 and 12000 frames.
Vistrel::Vistrel(const iplug::InstanceInfo& info)
    : iplug::IPlugVST3(info, makeConfig()),
      oscilloscopeFifo(framesOf(GetSampleRate(), oscilloscopeSeconds), silence),
      meterFifo(framesOf(GetSampleRate(), meterSeconds), silence),
      editor(this, &settings) {
  mMakeGraphicsFunc = [this] { return MakeGraphics(*this); };
  mLayoutFunc = [this](iplug::igraphics::IGraphics* g) { editor.attachGraphics(g); };
}

// Members go in reverse order of declaration, so the editor is destroyed before the settings and
// FIFOs that it and its displays point to.
Vistrel::~Vistrel() = default;

void Vistrel::OnUIOpen() {
  iplug::IPlugVST3::OnUIOpen();
  editor.onUIOpen();
}

bool Vistrel::SerializeState(iplug::IByteChunk& chunk) const {
  const std::vector<std::uint8_t> bytes = serializeSettings(settings);
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return true;
}

int Vistrel::UnserializeState(const iplug::IByteChunk& chunk, int startPos) {
  if (startPos < 0 || startPos >= chunk.Size()) return 0;
  try {
    const DecodedSettings decoded =
        deserializeSettings(chunk.GetData() + startPos, static_cast<std::size_t>(chunk.Size() - startPos));
    unserializedSettings = decoded.settings;
    return startPos + static_cast<int>(decoded.length);
  } catch (...) {
    // Every decoding failure means the same to the host: this state does not load.
    return 0;
  }
}

void Vistrel::CommitUnserializedState() { settings = unserializedSettings; }

void Vistrel::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) {
  const int connectedOutputs = NChannelsConnected(iplug::kOutput);
  // Read once per block, so a block is captured whole or not at all.
  if (!freeze.load()) {
    for (int i = 0; i < nFrames; ++i) {
      const dsp::StereoFifo::Frame frame{inputs[0][i], inputs[1][i]};
      // The result is ignored: a full queue costs the display a frame but does not hold up the
      // audio.
      oscilloscopeFifo.push(frame);
      meterFifo.push(frame);
    }
  }
  for (int c = 0; c < connectedOutputs; ++c) {
    // In-place hosts hand the same buffer both ways; then the audio is already where it belongs.
    if (outputs[c] != inputs[c]) {
      std::memcpy(outputs[c], inputs[c], sizeof(iplug::sample) * static_cast<std::size_t>(nFrames));
    }
  }
}

void Vistrel::OnReset() {
  const double rate = GetSampleRate();
  oscilloscopeFifo.resize(framesOf(rate, oscilloscopeSeconds));
  meterFifo.resize(framesOf(rate, meterSeconds));
  if (GetUI() != nullptr) {
    RequestUIRefresh([this] {
      editor.onSampleRateChange(GetSampleRate());
      OnUIOpen();
    });
  }
}

}  // namespace qf::Vistrel
