/*
 * Builds the window's controls, restores their state on opening and turns user actions into
 * changes to the settings and the displays. attachGraphics creates the controls with provisional
 * values; onUIOpen has to run after it, since it sets the saved values and marks the controls
 * dirty, which runs the same callbacks as a user's action. An action callback reads its control's
 * value, stores it and passes it on to the displays it finds by tag. Some callbacks start others:
 * the mode switch sets the duration knob, and the freeze button the scroll slider, so the order of
 * steps matters.
 */
#include "editor/VistrelEditor.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/ButtonControl.h"
#include "controls/CustomDrawControl.h"
#include "controls/GridControl.h"
#include "controls/HidingOverlayControl.h"
#include "controls/KnobControl.h"
#include "controls/LineControl.h"
#include "controls/PopupControl.h"
#include "controls/SliderControl.h"
#include "controls/SwitchControl.h"
#include "core/BuildSettings.h"
#include "core/Vistrel.h"
#include "design/EditorConstants.h"
#include "design/LayoutGrid.h"
#include "displays/Oscilloscope.h"
#include "displays/SignalMeter.h"
#include "editor/EditorDrawing.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IPopupMenu.h"
#include "platform/igraphics/ITextControl.h"
#include "platform/igraphics/IURLControl.h"

namespace qf::Vistrel {
namespace {

using namespace iplug::igraphics;
using design::LayoutGrid;
using Oscilloscope = control::Oscilloscope<2>;
using SignalMeter = control::SignalMeter<2>;
using ScrollSlider = control::SliderControl<EDirection::Horizontal>;

// The window's design size; the scale selector scales it as a whole.
constexpr int designWidth = 832;
constexpr int designHeight = 464;

constexpr double maxDuration = 4.0;                  // the oscilloscope FIFO's history, seconds
constexpr double initialDuration = 2.0;              // until onUIOpen restores the knob
// Knob positions found by inverting the mappings in onDurationChanged: 3/7 * 3.5 + 0.5 = 2.0 in
// envelope mode and 0.4 * 0.5 = 0.2 in waveform mode. A change to those mappings moves these
// resets too.
constexpr double envelopeResetPosition = 3.0 / 7.0;  // 2.0 s
constexpr double waveformResetPosition = 0.4;        // 0.2 s
// The time grid's steps in seconds: single-precision values widened to double.
constexpr double envelopeTimeStep = static_cast<double>(0.05f);
constexpr double waveformTimeStep = static_cast<double>(0.01f);
// The time grid's left end: the smallest positive normal double rather than 0.
constexpr double timeGridStart = 0x1p-1022;

constexpr double meterRiseRate = 1100.0;  // dB per second
constexpr double meterFallRate = 200.0;
constexpr double meterHoldMs = 750.0;
constexpr double meterResetHoldMs = 500.0;

constexpr IColor ruleColor = design::palette::blueGrey[100];
constexpr IColor linkOverColor = design::palette::orange[900];

// The oscilloscope's gain for a zoom-knob position.
double gainOf(double position) { return std::pow(position, 4.3) * 99.9 + 0.1; }

// Turns a slope in dB per second into the factor that multiplies an amplitude once per sample;
// 0.05 is the 1/20 of the decibel formula. A negative slope gives a factor below 1: -200 dB per
// second at 48000 Hz is 10^(-0.000208), about 0.99952.
double coefficient(double dbPerSecond, double sampleRate) {
  return std::pow(10.0, dbPerSecond / sampleRate * 0.05);
}

// The cast drops a fraction of a frame: 750 ms is 36000 frames at 48000 Hz, while at 11025 Hz
// 8268.75 becomes 8268.
std::uint64_t holdFrames(double sampleRate, double ms) {
  return static_cast<std::uint64_t>(sampleRate * ms * 0.001);
}

// The style of the themed controls the editor builds without a style constant of their own.
constexpr design::Style inlineStyle{
    defaultColors, design::text::label, design::text::value, 1.f, 0.f, true, true,
};

}  // namespace

VistrelEditor::VistrelEditor(Vistrel* plugin, Settings* settings)
    : plugin(plugin), settings(settings), scrollPosition(1.0) {}

IControl* VistrelEditor::getControl(int tag) const {
  IGraphics* g = plugin->GetUI();
  return g != nullptr ? g->GetControlWithTag(tag) : nullptr;
}

// The cast is unchecked, so Control must be the type, or a base of it, that attachGraphics
// attached under this tag. A missing window or control comes through as null, which the callers
// test before use.
template <class Control>
Control* VistrelEditor::find(ControlTag tag) const {
  return static_cast<Control*>(getControl(static_cast<int>(tag)));
}

// Only the reading falls back to the default; the stored setting is left as it is.
int VistrelEditor::themeIndex() const {
  const int t = settings->theme;
  return t >= 0 && t < static_cast<int>(themes.size()) ? t : Settings{}.theme;
}

int VistrelEditor::scaleIndex() const {
  const int s = settings->scale;
  return s >= 0 && s < static_cast<int>(scaleFactors.size()) ? s : Settings{}.scale;
}

// ---- Layout --------------------------------------------------------------------------------------------

void VistrelEditor::attachGraphics(IGraphics* g) {
  g->AttachPanelBackground(IPattern(COLOR_WHITE));

  // A font that fails to load leaves its texts to the graphics layer's fallback face.
  g->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  g->LoadFont("Neuropol-Regular", "neuropol-x-rg.ttf");
  g->LoadFont("Abel-Regular", "Abel-Regular.ttf");
  g->LoadFont("forkawesome", "forkawesome-webfont.ttf");
  // A logo that fails to load is an invalid drawing, which draws nothing where the logo would be.
  const ISVG logo = g->LoadSVG("Quillfern_Logo_360x120.svg", "px", 72.f);

  g->EnableMouseOver(true);

  const float W = static_cast<float>(g->Width());
  const float H = static_cast<float>(g->Height());
  const IRECT titleRect{0.f, 0.f, W, 48.f};
  const IRECT bodyRect{0.f, 48.f, W, H};
  const IRECT logoRect{W - 98.f, 13.f, W - 32.f, 35.f};

  // The overlay is created before the controls it shows and hides because attach adds them to its
  // two lists. Its draw callbacks copy the logo and the rectangle, since they run after this
  // function's locals are gone.
  auto* overlay = new control::HidingOverlayControl(
      logoRect, bodyRect, [logo](IGraphics& gr, const IRECT& r) { drawLogo(gr, r, logo); },
      [logo, logoRect](IGraphics& gr, const IRECT& r) { drawAboutBox(gr, r, logo, logoRect); });

  // Which state of the overlay shows a control: none keeps it out of both lists, collapsed shows
  // it while the about box is closed, expanded while it is open.
  enum class List { none, collapsed, expanded };
  // Hands c over to the graphics context, which owns it from here on, then enters it in the
  // overlay's lists. The order of attaching is also the stacking order: later controls draw over
  // earlier ones.
  auto attach = [g, overlay](IControl* c, ControlTag tag, const char* group, List list) {
    IControl* attached = g->AttachControl(c, static_cast<int>(tag), group);
    if (list == List::collapsed) overlay->collapsedControls.push_back(attached);
    if (list == List::expanded) {
      overlay->expandedControls.push_back(attached);
      // The overlay starts collapsed, which hides what it shows only when expanded.
      attached->Hide(true);
    }
  };
  auto attachUntagged = [&attach](IControl* c, const char* group, List list) {
    attach(c, static_cast<ControlTag>(kNoTag), group, list);
  };
  // Binds a member function to this editor. The controls keep the result, so the editor has to
  // outlive the window they belong to.
  auto action = [this](void (VistrelEditor::*callback)(IControl*)) {
    return [this, callback](IControl* caller) { (this->*callback)(caller); };
  };
  auto caption = [](const IRECT& r, const char* text) {
    return new ITextControl(r, text, design::text::heading, COLOR_TRANSPARENT, false);
  };

  attach(
      new control::CustomDrawControl(
          titleRect,
          [titleRect](control::CustomDrawControl* self, IGraphics& gr) { drawTitleBar(self, gr, titleRect); },
          inlineStyle),
      ControlTag::titleBar, themedGroup, List::none);
  attachUntagged(overlay, noGroup, List::none);

  const LayoutGrid scopeGrid(0, {bodyRect.L, bodyRect.T, bodyRect.L + 832.f, bodyRect.T + 256.f}, 832.f,
                             128.f);
  const IRECT scopeArea = scopeGrid.bounds();
  const control::GridOptions upperOptions{true, false, true, 0, 1};
  const control::GridOptions lowerOptions{true, false, true, 1, 1};
  const control::GridOptions timeOptions{false, true, false, 1, 2};
  // The 0 to 1 ranges are provisional: onGainChanged and onDurationChanged, both started by
  // onUIOpen, set the real level and time ranges.
  attach(new control::GridControl(scopeGrid.cellScaled(0, 0, 1.f), upperOptions, upperGridStyle, 0.0, 1.0,
                                  0.0, 1.0, 0.001, 3.0),
         ControlTag::upperGrid, noGroup, List::collapsed);
  attach(new control::GridControl(scopeGrid.cellScaled(1, 0, 1.f), lowerOptions, lowerGridStyle, 0.0, 1.0,
                                  0.0, 1.0, 0.001, 3.0),
         ControlTag::lowerGrid, noGroup, List::collapsed);
  attach(new control::GridControl(scopeArea, timeOptions, timeGridStyle, 0.0, 1.0, 0.0, 1.0, envelopeTimeStep,
                                  1.0),
         ControlTag::timeGrid, noGroup, List::collapsed);
  const float middle = (scopeArea.T + scopeArea.B) / 2.f;
  attachUntagged(new control::LineControl(scopeArea.L, middle, scopeArea.R, middle, ruleColor), noGroup,
                 List::collapsed);
  // Attached after the grids and the middle line so that the traces lie over them. It works on the
  // plug-in's own FIFO through a pointer, so the plug-in has to outlive the window.
  attach(new Oscilloscope(scopeArea, &plugin->oscilloscopeFifo, inlineStyle, plugin->GetSampleRate(),
                          maxDuration, initialDuration),
         ControlTag::oscilloscope, themedGroup, List::collapsed);

  const LayoutGrid legendGrid(0, scopeArea, 16.f, 16.f);
  const IRECT legend = legendGrid.cell(2, 5, 96.f, 48.f);
  const IRECT rowL{legend.L + 8.f, legend.T + 8.f, legend.R - 8.f, legend.T + 24.f};
  const IRECT rowR{legend.L + 8.f, legend.B - 24.f, legend.R - 8.f, legend.B - 8.f};
  attachUntagged(new control::CustomDrawControl(
                     legend,
                     [rowL, rowR](control::CustomDrawControl* self, IGraphics& gr) {
                       drawChannelLegend(self, gr, rowL, rowR);
                     },
                     inlineStyle),
                 themedGroup, List::collapsed);
  attachUntagged(new control::LineControl(0.f, 48.f, 832.f, 48.f, ruleColor), noGroup, List::none);
  // Fills the gap between the displays and the panel: at the design height of 464 the scope ends
  // at 48 + 256 = 304 and the panel starts at 464 - 144 = 320.
  attach(new ScrollSlider({scopeArea.L, scopeArea.B, scopeArea.R, scopeArea.B + 16.f},
                          action(&VistrelEditor::onScrollChanged), inlineStyle),
         ControlTag::scrollSlider, themedGroup, List::collapsed);

  const LayoutGrid panelGrid(0, {W / 2.f - 368.f, H - 144.f, W / 2.f + 368.f, H}, 16.f, 16.f);
  attach(new SignalMeter(panelGrid.cell(4, 6, 192.f, 26.f), kNoParameter, &plugin->meterFifo, 1, meterStyle,
                         plugin->GetSampleRate(), {"L", "R"}),
         ControlTag::meter, themedGroup, List::collapsed);
  attachUntagged(caption(panelGrid.cell(1, 6, 50.f, 20.f), "Input"), noGroup, List::collapsed);
  attach(new control::ButtonControl(panelGrid.cellSquare(4, 17, 26.f), kNoParameter,
                                    action(&VistrelEditor::onFreezeChanged), switchStyle, "freeze"),
         ControlTag::freezeButton, themedGroup, List::collapsed);
  // The three states stand at 0, 0.5 and 1, which onChannelChanged doubles to the channel values
  // 0, 1 and 2; onUIOpen halves them again.
  attach(new control::SwitchControl(panelGrid.cell(4, 20, 58.f, 26.f), kNoParameter, 3,
                                    action(&VistrelEditor::onChannelChanged), switchStyle, "channel"),
         ControlTag::channelSwitch, themedGroup, List::collapsed);
  const std::pair<float, float> knobAngles{225.f, 495.f};
  attach(new control::KnobControl(panelGrid.cellSquare(4, 24, 56.f), kNoParameter,
                                  action(&VistrelEditor::onGainChanged), inlineStyle, "v. zoom", 4.0,
                                  knobAngles),
         ControlTag::zoomKnob, themedGroup, List::collapsed);
  attach(new control::KnobControl(panelGrid.cellSquare(4, 28, 56.f), kNoParameter,
                                  action(&VistrelEditor::onDurationChanged), inlineStyle, "duration", 4.0,
                                  knobAngles),
         ControlTag::durationKnob, themedGroup, List::collapsed);
  attach(new control::SwitchControl(panelGrid.cell(4, 32, 58.f, 26.f), kNoParameter, 2,
                                    action(&VistrelEditor::onModeChanged), switchStyle, "mode"),
         ControlTag::modeSwitch, themedGroup, List::collapsed);
  attachUntagged(caption(panelGrid.cell(1, 24, 100.f, 20.f), "Oscilloscope"), noGroup, List::collapsed);
  // The item's index goes straight to onThemeSelected and from there into the themes table, so the
  // items must keep the order of its rows. themeIndex has already brought the starting index into
  // the table's range, so it is not negative when cast to unsigned.
  attachUntagged(new control::PopupControl(
                     panelGrid.cell(3, 42, 96.f, 16.f), kNoParameter,
                     std::make_unique<IPopupMenu>(
                         "themes", std::initializer_list<const char*>{"blue", "orange", "green", "pink"}),
                     static_cast<unsigned short>(themeIndex()), [this](int index) { onThemeSelected(index); },
                     popupStyle, "theme"),
                 themedGroup, List::collapsed);
  attachUntagged(new control::PopupControl(
                     panelGrid.cell(5, 42, 96.f, 16.f), kNoParameter,
                     std::make_unique<IPopupMenu>(
                         "scales", std::initializer_list<const char*>{"70 %", "85 %", "100 %", "115 %",
                                                                      "130 %", "150 %"}),
                     static_cast<unsigned short>(scaleIndex()), [this](int index) { onScaleSelected(index); },
                     popupStyle, "scale"),
                 themedGroup, List::collapsed);
  attachUntagged(caption(panelGrid.cell(1, 42, 80.f, 20.f), "Graphics"), noGroup, List::collapsed);

  auto link = [](const IRECT& r, const char* text, const char* url) {
    return new IURLControl(r, text, url, design::text::label, COLOR_TRANSPARENT, linkOverColor, COLOR_BLACK);
  };
  const float line = design::text::label.mSize;
  // Attached last, the links lie above the overlay's page and can take their own clicks. With a
  // body from 48 to 464 the first link ends at 288 and the second starts at 384, between the
  // maker's name, which ends at 230, and the closing hint at 424.
  attachUntagged(link({bodyRect.L, bodyRect.T + 240.f - line, bodyRect.R, bodyRect.T + 240.f},
                      build::websiteURL, build::websiteURL),
                 noGroup, List::expanded);
  attachUntagged(link({bodyRect.L, bodyRect.B - 80.f, bodyRect.R, bodyRect.B - 80.f + line},
                      "buy me a coffee", build::donationURL),
                 noGroup, List::expanded);
}

// ---- Restoring the window ------------------------------------------------------------------------------

void VistrelEditor::onUIOpen() {
  IGraphics* g = plugin->GetUI();
  if (g == nullptr) return;

  auto* durationKnob = find<control::KnobControl>(ControlTag::durationKnob);
  auto* zoomKnob = find<control::KnobControl>(ControlTag::zoomKnob);
  IControl* channelSwitch = find<IControl>(ControlTag::channelSwitch);
  IControl* modeSwitch = find<IControl>(ControlTag::modeSwitch);
  IControl* freezeButton = find<IControl>(ControlTag::freezeButton);
  IControl* scrollSlider = find<IControl>(ControlTag::scrollSlider);
  auto* meter = find<SignalMeter>(ControlTag::meter);
  if (!durationKnob || !zoomKnob || !channelSwitch || !modeSwitch || !freezeButton || !scrollSlider || !meter)
    return;

  // The duration knob gets only its reset here. Its value comes from the mode switch below:
  // marking that dirty runs onModeChanged, which loads the knob with the mode's own position and
  // so runs onDurationChanged.
  durationKnob->setDefaultAction([this] { resetDuration(); });

  // Each value goes through SetDirty, which clamps it into 0..1 before the action stores it back into
  // the settings: a damaged state cannot leave a value outside its range.
  zoomKnob->SetValue(settings->gain);
  zoomKnob->SetDirty(true);
  zoomKnob->setDefaultAction([this] { resetGain(); });

  channelSwitch->SetValue(static_cast<double>(settings->channel) * 0.5);
  channelSwitch->SetDirty(true);

  modeSwitch->SetValue(static_cast<double>(settings->mode));
  modeSwitch->SetDirty(true);

  // Freeze before scroll: releasing a freeze puts the slider back at 1.0, while a window opened frozen
  // gets the slider back where the user left it.
  freezeButton->SetValue(plugin->freeze.load() ? 1.0 : 0.0);
  freezeButton->SetDirty(true);

  // When the view is live, scrollPosition is already 1.0 here, because the freeze step has run
  // onScrollChanged with that value.
  scrollSlider->SetValue(scrollPosition);
  scrollSlider->SetDirty(true);

  const double fs = meter->sampleRate;
  meter->fallRate = meterFallRate;
  meter->riseRate = meterRiseRate;
  meter->riseCoef = coefficient(meterRiseRate, fs);
  meter->fallCoef = coefficient(-meterFallRate, fs);
  meter->rangeMinDb = -72.0;
  meter->rangeMaxDb = 10.0;
  // 10^-3.6, about 0.00025, is -72 dB as an amplitude, the same level as rangeMinDb; the two have
  // to move together.
  meter->floorLevel = std::pow(10.0, -3.6);
  meter->holdSamples = holdFrames(fs, meterHoldMs);

  g->ForControlInGroup(themedGroup, [this](IControl* c) { recolorToCurrentTheme(c); });
  g->Resize(designWidth, designHeight, scaleFactors[static_cast<std::size_t>(scaleIndex())]);
}

void VistrelEditor::onSampleRateChange(double sampleRate) {
  auto* scope = find<Oscilloscope>(ControlTag::oscilloscope);
  auto* meter = find<SignalMeter>(ControlTag::meter);
  if (!scope || !meter) return;
  scope->setSampleRate(sampleRate);
  meter->sampleRate = sampleRate;
  // The coefficients are per sample, so a new rate changes them while the slopes in dB per second
  // stay as the meter holds them. The 500 ms hold lasts until the next onUIOpen, which sets 750
  // ms.
  meter->riseCoef = coefficient(meter->riseRate, sampleRate);
  meter->fallCoef = coefficient(-meter->fallRate, sampleRate);
  meter->holdSamples = holdFrames(sampleRate, meterResetHoldMs);
}

// ---- Action callbacks ----------------------------------------------------------------------------------

void VistrelEditor::onScrollChanged(IControl* caller) {
  const double p = caller->GetValue();
  scrollPosition = p;
  auto* scope = find<Oscilloscope>(ControlTag::oscilloscope);
  if (!scope) return;
  scope->scroll = p;
  scope->refresh = true;
  // False asks for a redraw without running an action; true, as used on the knobs and switches,
  // also runs the control's callback.
  scope->SetDirty(false);
}

void VistrelEditor::onFreezeChanged(IControl* caller) {
  const double v = caller->GetValue();
  const bool on = v != 0.0;
  plugin->freeze = on;

  auto* scope = find<Oscilloscope>(ControlTag::oscilloscope);
  IControl* slider = find<IControl>(ControlTag::scrollSlider);
  if (!scope || !slider) return;
  scope->frozen = on;
  // Frozen, the view may reach back over the whole history; live, it keeps the trigger's margin.
  scope->updateExtraColumns();
  scope->SetDirty(false);

  // Scrolling is for a frozen view. On release the slider returns to 1.0 through SetDirty(true),
  // so onScrollChanged moves the oscilloscope and scrollPosition back to the newest view as well.
  slider->SetDisabled(v == 0.0);
  if (v == 0.0) {
    slider->SetValue(1.0);
    slider->SetDirty(true);
  }
}

void VistrelEditor::onChannelChanged(IControl* caller) {
  const int c = static_cast<int>(caller->GetValue() * 2.0);
  settings->channel = static_cast<Channel>(c);
  auto* channelSwitch = static_cast<control::SwitchControl*>(caller);
  auto* scope = find<Oscilloscope>(ControlTag::oscilloscope);
  if (!scope) return;
  // The settings and the oscilloscope number the channels differently: left and right are 1 and 2
  // in both, but stereo is 0 in the settings and 3 in channelMode.
  if (c == 1) {
    channelSwitch->setValueString("left");
    scope->channelMode = 1;
  } else if (c == 2) {
    channelSwitch->setValueString("right");
    scope->channelMode = 2;
  } else {
    channelSwitch->setValueString("stereo");
    scope->channelMode = 3;
  }
  scope->SetDirty(false);
}

void VistrelEditor::onGainChanged(IControl* caller) {
  const double v = caller->GetValue();
  settings->gain = v;
  // The steep power spreads the low gains over much of the knob: position 0 gives 0.1 (-20 dB),
  // 0.5 about 5.17 (14.3 dB) and 1 gives 100 (40 dB). The added 0.1 keeps the gain above zero,
  // which the division and the logarithm below need.
  const double gain = gainOf(v);
  auto* scope = find<Oscilloscope>(ControlTag::oscilloscope);
  auto* upperGrid = find<control::GridControl>(ControlTag::upperGrid);
  auto* lowerGrid = find<control::GridControl>(ControlTag::lowerGrid);
  if (!scope || !upperGrid || !lowerGrid) return;
  scope->gain = gain;
  scope->SetDirty(false);
  // The top of each dB grid stands for the input level that the gain draws at full height.
  const std::pair<double, double> range{0.0, 1.0 / gain};
  upperGrid->setYRange(range);
  lowerGrid->setYRange(range);
  static_cast<control::KnobControl*>(caller)->setValueString(
      control::toFixedString(20.0 * std::log10(gain), 2) + " dB");
}

void VistrelEditor::onDurationChanged(IControl* caller) {
  const double v = caller->GetValue();
  auto* scope = find<Oscilloscope>(ControlTag::oscilloscope);
  auto* timeGrid = find<control::GridControl>(ControlTag::timeGrid);
  auto* slider = find<ScrollSlider>(ControlTag::scrollSlider);
  if (!scope || !timeGrid || !slider) return;
  // Envelope positions ask for 0.5 to 4.0 s, up to maxDuration, and waveform positions for 0 to
  // 0.5 s. The mode is read from the settings, so it has to be stored there before this runs, or
  // the position lands in the other mode's field.
  if (settings->mode != Mode::waveform) {
    settings->envelopeModeDuration = v;
    scope->setDuration(v * 3.5 + 0.5);
  } else {
    settings->waveformModeDuration = v;
    scope->setDuration(v * 0.5);
  }
  // Read back rather than computed, because the oscilloscope fits a span to whole frames per
  // column; the grid and the text must show the span in use.
  const double d = scope->getDuration();
  timeGrid->setXRange({timeGridStart, d});
  static_cast<control::KnobControl*>(caller)->setValueString(control::toFixedString(d, 3) + " s");

  // The handle covers the share of the scroll-back history that one view shows: the longest span the
  // oscilloscope can show is a whole number of frames per column, like every other span.
  const double framesPerColumn = scope->sampleRate / scope->columns;
  const auto longestFrames = static_cast<std::uint32_t>(framesPerColumn * scope->maxDuration);
  const double longest = longestFrames / framesPerColumn;
  slider->setHandleSize(static_cast<float>(d / longest));
}

void VistrelEditor::onModeChanged(IControl* caller) {
  const int m = static_cast<int>(caller->GetValue());
  // Stored first: the SetDirty at the end runs onDurationChanged, which uses settings->mode to
  // choose the mapping and the field to write.
  settings->mode = static_cast<Mode>(m);
  IControl* durationKnob = find<IControl>(ControlTag::durationKnob);
  auto* scope = find<Oscilloscope>(ControlTag::oscilloscope);
  auto* timeGrid = find<control::GridControl>(ControlTag::timeGrid);
  auto* modeSwitch = static_cast<control::SwitchControl*>(caller);
  if (!durationKnob || !scope || !timeGrid) return;
  // Each mode keeps its own knob position.
  if (m != 0) {
    // SetValue alone runs no callback, so the waveform flag and the grid step are in place before
    // the duration changes.
    durationKnob->SetValue(settings->envelopeModeDuration);
    scope->waveformMode = false;
    scope->SetDirty(false);
    timeGrid->setXStep(envelopeTimeStep);
    modeSwitch->setValueString("envelope");
  } else {
    durationKnob->SetValue(settings->waveformModeDuration);
    scope->waveformMode = true;
    scope->SetDirty(false);
    timeGrid->setXStep(waveformTimeStep);
    modeSwitch->setValueString("waveform");
  }
  durationKnob->SetDirty(true);
}

// ---- Selection, reset and recolour callbacks ----------------------------------------------------------

void VistrelEditor::onThemeSelected(int index) {
  // A choice that names no row of the table is no choice.
  IGraphics* g = plugin->GetUI();
  if (!g || index < 0 || index >= static_cast<int>(themes.size())) return;
  settings->theme = index;
  const design::ColorSet& colors = themes[static_cast<std::size_t>(index)];
  g->ForControlInGroup(themedGroup, [&colors](IControl* c) {
    if (auto* themed = dynamic_cast<control::ControlBase*>(c)) themed->setColors(colors);
  });
}

void VistrelEditor::onScaleSelected(int index) {
  IGraphics* g = plugin->GetUI();
  if (!g || index < 0 || index >= static_cast<int>(scaleFactors.size())) return;
  settings->scale = index;
  g->Resize(designWidth, designHeight, scaleFactors[static_cast<std::size_t>(index)]);
}

void VistrelEditor::resetDuration() {
  IControl* knob = find<IControl>(ControlTag::durationKnob);
  if (!knob) return;
  // Setting the knob and marking it dirty takes the same path as a turn by hand, so the settings,
  // the time grid and the text follow.
  knob->SetValue(settings->mode != Mode::waveform ? envelopeResetPosition : waveformResetPosition);
  knob->SetDirty(true);
}

void VistrelEditor::resetGain() {
  IControl* knob = find<IControl>(ControlTag::zoomKnob);
  if (!knob) return;
  knob->SetValue(defaultGain);
  knob->SetDirty(true);
}

// Goes through themeIndex, so a stored theme outside the table gives the default colours instead
// of an access past its end.
void VistrelEditor::recolorToCurrentTheme(IControl* control) const {
  if (auto* themed = dynamic_cast<control::ControlBase*>(control)) {
    themed->setColors(themes[static_cast<std::size_t>(themeIndex())]);
  }
}

}  // namespace qf::Vistrel
