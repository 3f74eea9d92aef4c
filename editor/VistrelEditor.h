#pragma once
// The plug-in's editor object: owned by the plug-in for its whole life, it builds the editor window's
// controls each time the window opens, restores them from the settings, the freeze flag and the scroll
// position, and reacts to them. It holds no control: the graphics context owns them, and every callback
// finds the ones it steers again by tag through the context the plug-in holds.
//
// Threads: everything here runs on the main thread. The plug-in's reset hands its editor refresh
// (onSampleRateChange, then onUIOpen) to the main thread, so no callback ever runs beside a frame.

#include <array>

namespace iplug::igraphics {
class IControl;
class IGraphics;
}  // namespace iplug::igraphics

namespace qf::Vistrel {

class Vistrel;
struct Settings;

// The tags of the controls the editor looks up; every other control is attached without one.
enum class ControlTag : int {
  oscilloscope = 0,
  meter = 1,
  durationKnob = 2,
  zoomKnob = 3,
  channelSwitch = 4,
  upperGrid = 5,
  lowerGrid = 6,
  timeGrid = 7,
  modeSwitch = 8,
  freezeButton = 9,
  scrollSlider = 10,
  titleBar = 11,
};

// The window scales, indexed by the settings' scale, in the order of the scale selector's items.
inline constexpr std::array<float, 6> scaleFactors{0.70f, 0.85f, 1.00f, 1.15f, 1.30f, 1.50f};

class VistrelEditor {
 public:
  // Keeps the two pointers (neither owned). [any thread, at the plug-in's construction]
  VistrelEditor(Vistrel* plugin, Settings* settings);
  VistrelEditor(const VistrelEditor&) = delete;
  VistrelEditor& operator=(const VistrelEditor&) = delete;

  // Loads the fonts and the logo and attaches the window's 24 controls to the new context g, the
  // selectors showing the settings' theme and scale, the displays on the plug-in's FIFOs at its
  // current sample rate. [main thread, while the window opens]
  void attachGraphics(iplug::igraphics::IGraphics* g);
  // Restores every control from the settings, the freeze flag and the scroll position, running each
  // control's action; sets the meter's ballistics, applies the theme and sizes the window by the
  // scale. Does nothing without a window. [main thread]
  void onUIOpen();
  // Passes a new sample rate to both displays; onUIOpen follows. Does nothing without a window.
  // [main thread]
  void onSampleRateChange(double sampleRate);
  // Returns the window's control with this tag, or null (also while no window is open). [main thread]
  iplug::igraphics::IControl* getControl(int tag) const;

  Vistrel* plugin;
  Settings* settings;
  // The scroll slider's last value: 1.0 (the newest view) until the user scrolls a frozen view. It
  // outlives the window but is not saved.
  double scrollPosition;

 private:
  template <class Control>
  Control* find(ControlTag tag) const;

  // Action callbacks; each receives its control and reads the control's value.
  void onScrollChanged(iplug::igraphics::IControl* caller);
  void onFreezeChanged(iplug::igraphics::IControl* caller);
  void onChannelChanged(iplug::igraphics::IControl* caller);
  void onGainChanged(iplug::igraphics::IControl* caller);
  void onDurationChanged(iplug::igraphics::IControl* caller);
  void onModeChanged(iplug::igraphics::IControl* caller);
  // Selection callbacks of the two selectors.
  void onThemeSelected(int index);
  void onScaleSelected(int index);
  // The knobs' alt-click resets.
  void resetDuration();
  void resetGain();
  void recolorToCurrentTheme(iplug::igraphics::IControl* control) const;

  // The settings' theme and scale as table indexes: a value outside its table reads as its default,
  // as a decoded state's does.
  int themeIndex() const;
  int scaleIndex() const;
};

}  // namespace qf::Vistrel
