#pragma once
// The plug-in's editor object: owned by the plug-in for its whole life, it builds the editor window's
// controls each time the window opens and restores them from the settings. It holds no control; the
// graphics context owns them. For now its three operations do nothing; the window comes later.

namespace iplug::igraphics {
class IGraphics;
}

namespace qf::Vistrel {

class Vistrel;
struct Settings;

class VistrelEditor {
 public:
  // Keeps the two pointers (neither owned). [any thread, at the plug-in's construction]
  VistrelEditor(Vistrel* plugin, Settings* settings);

  // Attaches the window's controls to a new graphics context g. [main thread]
  void attachGraphics(iplug::igraphics::IGraphics* g);
  // Restores every control from the settings, the freeze flag and the scroll position. [main thread]
  void onUIOpen();
  // Passes a new sample rate to the displays. [main thread]
  void onSampleRateChange(double sampleRate);

  Vistrel* plugin;
  Settings* settings;
  double scrollPosition = 1.0;
};

}  // namespace qf::Vistrel
