// The editor's callbacks, driven the way a user drives them: mouse events on the real controls of a window
// opened through the plug-in, read back from the settings, the plug-in, the displays, the value texts and
// the pixels of the grids.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/GridControl.h"
#include "design/EditorConstants.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/SignalFeed.h"

namespace qf::Vistrel::test {
namespace {

// The left button with alt held: the flags run left, right, shift, control, alt.
constexpr IMouseMod alt{true, false, false, false, true};
constexpr double fs = 44100.0;
// In design units, which equal pixels at scale 1. The upper dB grid takes the top half, 48 to 176.
constexpr IRECT scopeArea{0, 48, 832, 304};
// Where only the upper dB grid draws (its numbers and lines left of the legend and the first time line),
// and where only the time grid draws (its numbers and lines above the lower grid's bottom line).
constexpr IRECT upperGridOnly{0, 50, 38, 170};
constexpr IRECT timeGridOnly{40, 283, 832, 302};

// The pixels a grid of the given configuration draws alone on a white window, for comparison with the
// same area of the editor's window.
struct GridPicture : iplug::igraphics::test::TestContext {
  // Controls draw in the order they are attached, so the white background goes in before the grid.
  // The frame is drawn here, so the pixels can be read as soon as the picture exists.
  GridPicture(const IRECT& bounds, const control::GridOptions& options, const design::Style& style,
              std::pair<double, double> x, std::pair<double, double> y, double xStep, double yStep)
      : TestContext(832, 464) {
    EXPECT_TRUE(g().LoadFont("Abel-Regular", "Abel-Regular.ttf"));
    g().AttachPanelBackground(COLOR_WHITE);
    g().AttachControl(
        new control::GridControl(bounds, options, style, x.first, x.second, y.first, y.second, xStep, yStep));
    g().ProcessFrame();
  }
};

// Callers pass 1 / gain as yMax: at gain 0.1 the grid reaches 10, at gain 100 only 0.01.
GridPicture upperGrid(double yMax) {
  return GridPicture({0, 48, 832, 176}, {true, false, true, 0, 1}, upperGridStyle, {0, 1}, {0, yMax}, 0.001,
                     3.0);
}
// The x range starts at the smallest normal double, just above zero, and ends at the span really
// shown, which is whole frames per column and not the span asked for.
GridPicture timeGrid(double shown, double step) {
  return GridPicture(scopeArea, {false, true, false, 1, 2}, timeGridStyle, {0x1p-1022, shown}, {0, 1}, step,
                     1.0);
}

// Whether the window shows in r exactly what the picture shows there.
testing::AssertionResult sameIn(EditorWindow& w, const GridPicture& picture, const IRECT& r) {
  // Draws first, so that the pixels include whatever the last action changed.
  w.frame();
  int differing = 0;
  for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
    for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x)
      if (!ColorNear(w.g().GetPixel(x, y), picture.graphics->GetPixel(x, y), 1)) ++differing;
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differing << " pixels differ";
}

// The span the oscilloscope shows for a request: whole frames per column of the 1664 columns.
double shownSpan(unsigned framesPerColumn) { return framesPerColumn * 1664.0 / fs; }

TEST(EditorCallbacks, DefaultSettingsOpenAtUnityGainAndTwoSeconds) {
  EditorWindow w;
  w.open();
  EXPECT_EQ(w.text(ControlTag::zoomKnob), "0.00 dB");
  EXPECT_EQ(w.text(ControlTag::durationKnob), "2.000 s");
  EXPECT_EQ(w.text(ControlTag::channelSwitch), "stereo");
  EXPECT_EQ(w.text(ControlTag::modeSwitch), "envelope");
  EXPECT_EQ(w.settings(), Settings{}) << "restoring writes back what it read";

  Oscilloscope& scope = w.scope();
  // 2 s is 88200 frames; over 1664 columns that is 53.005, cut to 53. The span shown is then 53 *
  // 1664 / 44100 = 1.9998 s, which the text rounds to 2.000 s.
  EXPECT_EQ(scope.samplesPerColumn.load(), 53u);
  EXPECT_DOUBLE_EQ(scope.getDuration(), shownSpan(53));
  EXPECT_NEAR(scope.gain.load(), 1.0, 1e-12);
  EXPECT_EQ(scope.channelMode, 3);
  EXPECT_FALSE(scope.waveformMode.load());
  EXPECT_FALSE(scope.frozen.load());
  EXPECT_EQ(scope.extraColumns.load(), 83u);

  IControl* slider = w.control(ControlTag::scrollSlider);
  EXPECT_TRUE(slider->IsDisabled());
  EXPECT_EQ(slider->GetValue(), 1.0);
  EXPECT_EQ(handleRect(slider), IRECT(416, 304, 832, 320)) << "half of the track: 2 s of the 4 s history";

  SignalMeter& meter = w.meter();
  EXPECT_EQ(meter.riseRate, 1100.0);
  EXPECT_EQ(meter.fallRate, 200.0);
  // The rates are in dB per second and the coefficients are factors per sample: rate / fs is the
  // step in dB, and 0.05 is the division by 20 that turns dB into amplitude.
  EXPECT_DOUBLE_EQ(meter.riseCoef, std::pow(10.0, 1100.0 / fs * 0.05));
  EXPECT_DOUBLE_EQ(meter.fallCoef, std::pow(10.0, -200.0 / fs * 0.05));
  EXPECT_EQ(meter.rangeMinDb, -72.0);
  EXPECT_EQ(meter.rangeMaxDb, 10.0);
  // The bottom of the range as an amplitude: -72 / 20 = -3.6.
  EXPECT_DOUBLE_EQ(meter.floorLevel, std::pow(10.0, -3.6));
  // 0.75 s at 44.1 kHz.
  EXPECT_EQ(meter.holdSamples, 33075u);

  EXPECT_TRUE(sameIn(w, upperGrid(1.0 / scope.gain.load()), upperGridOnly));
  EXPECT_TRUE(sameIn(w, timeGrid(shownSpan(53), 0.05f), timeGridOnly));
}

// Either drag is longer than the 224 units of the whole range, so the knob stops at its end
// wherever it started. The ends are 60 dB apart, from gain 0.1 to gain 100.
TEST(EditorCallbacks, TheZoomKnobSetsGainTextAndGridsAtBothEnds) {
  struct Case {
    float drag;  // design units, upwards negative; the whole range takes 224
    double position;
    double gain;
    const char* text;
  };
  for (const Case& c : {Case{300.f, 0.0, 0.1, "-20.00 dB"}, Case{-300.f, 1.0, 100.0, "40.00 dB"}}) {
    EditorWindow w;
    w.open();
    w.dragKnob(ControlTag::zoomKnob, c.drag);
    EXPECT_EQ(w.settings().gain, c.position) << c.text;
    EXPECT_NEAR(w.scope().gain.load(), c.gain, 1e-12) << c.text;
    EXPECT_EQ(w.text(ControlTag::zoomKnob), c.text);
    EXPECT_TRUE(sameIn(w, upperGrid(1.0 / c.gain), upperGridOnly)) << c.text;
  }
}

TEST(EditorCallbacks, WaveformModeAtDurationZeroShowsOneFramePerColumn) {
  EditorWindow w;
  w.open();
  w.clickControl(ControlTag::modeSwitch);
  EXPECT_EQ(w.settings().mode, Mode::waveform);
  // 0.2 s is 5.3 frames per column, cut to 5, and 5 * 1664 / 44100 = 0.189 s.
  EXPECT_EQ(w.text(ControlTag::durationKnob), "0.189 s") << "the waveform position 0.4 asks for 0.2 s";
  w.dragKnob(ControlTag::durationKnob, 300.f);
  EXPECT_EQ(w.settings().waveformModeDuration, 0.0);
  EXPECT_EQ(w.scope().samplesPerColumn.load(), 1u);
  // One frame per column is 1664 / 44100 = 0.0377 s.
  EXPECT_EQ(w.text(ControlTag::durationKnob), "0.038 s");
  EXPECT_TRUE(sameIn(w, timeGrid(shownSpan(1), 0.01f), timeGridOnly));
}

TEST(EditorCallbacks, TheChannelSwitchStepsLeftRightStereo) {
  EditorWindow w;
  w.open();
  struct Step {
    Channel setting;
    const char* text;
    int channelMode;
  };
  // The window opens at stereo, so the first click wraps round to left. The oscilloscope numbers
  // its modes 1 for left, 2 for right and 3 for both, which is not the order of the setting, where
  // stereo comes lowest.
  for (const Step& s : {Step{Channel::left, "left", 1}, Step{Channel::right, "right", 2},
                        Step{Channel::stereo, "stereo", 3}}) {
    w.clickControl(ControlTag::channelSwitch);
    EXPECT_EQ(w.settings().channel, s.setting) << s.text;
    EXPECT_EQ(w.text(ControlTag::channelSwitch), s.text);
    EXPECT_EQ(w.scope().channelMode, s.channelMode) << s.text;
  }
}

TEST(EditorCallbacks, EachModeKeepsItsOwnKnobPositionSpanAndGridStep) {
  EditorWindow w;
  w.open();
  w.dragKnob(ControlTag::durationKnob, -56.f);  // a quarter of the range up: 3/7 + 0.25
  const double envelopePosition = w.settings().envelopeModeDuration;
  EXPECT_NEAR(envelopePosition, 3.0 / 7.0 + 0.25, 1e-6);
  const std::string envelopeText = w.text(ControlTag::durationKnob);
  const unsigned envelopeFrames = w.scope().samplesPerColumn.load();

  w.clickControl(ControlTag::modeSwitch);
  EXPECT_EQ(w.control(ControlTag::durationKnob)->GetValue(), 0.4);
  EXPECT_EQ(w.text(ControlTag::durationKnob), "0.189 s");
  EXPECT_TRUE(w.scope().waveformMode.load());
  EXPECT_TRUE(sameIn(w, timeGrid(shownSpan(5), 0.01f), timeGridOnly));
  // Takes the waveform knob away from its default, so that the last switch can tell a remembered
  // position from a reset one.
  w.dragKnob(ControlTag::durationKnob, 300.f);

  w.clickControl(ControlTag::modeSwitch);
  EXPECT_EQ(w.text(ControlTag::modeSwitch), "envelope");
  EXPECT_EQ(w.control(ControlTag::durationKnob)->GetValue(), envelopePosition);
  EXPECT_EQ(w.text(ControlTag::durationKnob), envelopeText);
  EXPECT_FALSE(w.scope().waveformMode.load());
  EXPECT_TRUE(sameIn(w, timeGrid(shownSpan(envelopeFrames), 0.05f), timeGridOnly));

  w.clickControl(ControlTag::modeSwitch);
  EXPECT_EQ(w.control(ControlTag::durationKnob)->GetValue(), 0.0);
  EXPECT_EQ(w.text(ControlTag::durationKnob), "0.038 s");
  EXPECT_EQ(w.settings().envelopeModeDuration, envelopePosition);
}

TEST(EditorCallbacks, AltClickResetsAKnobToItsModesDefault) {
  struct Case {
    bool waveform;
    ControlTag knob;
    double position;
    const char* text;
  };
  for (const Case& c : {Case{true, ControlTag::durationKnob, 0.4, "0.189 s"},
                        Case{false, ControlTag::durationKnob, 3.0 / 7.0, "2.000 s"},
                        Case{false, ControlTag::zoomKnob, defaultGain, "0.00 dB"}}) {
    EditorWindow w;
    // Set before the window opens, because opening is what restores the controls from the
    // settings.
    if (c.waveform) w.settings().mode = Mode::waveform;
    w.open();
    w.dragKnob(c.knob, -100.f);
    // Without a visible change here, the alt-click below could pass by doing nothing.
    ASSERT_NE(w.text(c.knob), c.text);
    w.clickControl(c.knob, alt);
    EXPECT_EQ(w.control(c.knob)->GetValue(), c.position) << c.text;
    EXPECT_EQ(w.text(c.knob), c.text);
  }
}

// Follows one freeze from press to release. While frozen, new audio is dropped and the slider
// scrolls through the history; release returns the slider, the editor's stored position and the
// oscilloscope to the newest view and lets audio in again.
TEST(EditorCallbacks, FreezeStopsCaptureAndLetsTheSliderScrollUntilReleased) {
  EditorWindow w;
  w.open();
  SignalFeed feed;
  feed.push(*w.plugin, 4410);
  w.frame();

  w.clickControl(ControlTag::freezeButton);
  EXPECT_TRUE(w.plugin->freeze.load());
  EXPECT_TRUE(w.scope().frozen.load());
  // The 4 s history is 176400 frames, or 3328 whole columns of 53; less the 1664 on screen, 1664
  // remain.
  EXPECT_EQ(w.scope().extraColumns.load(), 1664u) << "the whole history older than the 2 s shown";
  IControl* slider = w.control(ControlTag::scrollSlider);
  EXPECT_FALSE(slider->IsDisabled());
  EXPECT_EQ(slider->GetValue(), 1.0) << "pressing freeze leaves the view where it is";
  const std::uint64_t waiting = w.plugin->oscilloscopeFifo.pending.load();  // less than a column
  feed.push(*w.plugin, 512);
  // Compared with the count before the push, since the fifo may still hold the frames of an
  // unfinished column.
  EXPECT_EQ(w.plugin->oscilloscopeFifo.pending.load(), waiting);
  EXPECT_EQ(w.plugin->meterFifo.pending.load(), 0u);

  w.click(5.f, 312.f);  // the slider's left end: the oldest view
  EXPECT_EQ(slider->GetValue(), 0.0);
  // The position lives in three places that must agree: the slider, the editor state that outlasts
  // the window, and the oscilloscope.
  EXPECT_EQ(w.plugin->editor.scrollPosition, 0.0);
  EXPECT_EQ(w.scope().scroll.load(), 0.0);

  w.clickControl(ControlTag::freezeButton);
  EXPECT_FALSE(w.plugin->freeze.load());
  EXPECT_FALSE(w.scope().frozen.load());
  EXPECT_EQ(w.scope().extraColumns.load(), 83u);
  EXPECT_TRUE(slider->IsDisabled());
  EXPECT_EQ(slider->GetValue(), 1.0);
  EXPECT_EQ(w.plugin->editor.scrollPosition, 1.0);
  EXPECT_EQ(w.scope().scroll.load(), 1.0);
  EXPECT_TRUE(w.scope().refresh.load());
  feed.push(*w.plugin, 512);
  // The same push that was dropped above now adds its 512 frames.
  EXPECT_EQ(w.plugin->oscilloscopeFifo.pending.load(), waiting + 512u);
}

TEST(EditorCallbacks, AWindowReopenedWhileFrozenComesBackFrozenWhereItWasScrolled) {
  EditorWindow w;
  w.open();
  w.clickControl(ControlTag::freezeButton);
  w.click(300.f, 312.f);  // left of the handle, which covers the right half
  const double position = w.plugin->editor.scrollPosition;
  // A position strictly between the ends matches neither the default 1.0 nor 0.0, so the reopened
  // window can show it only by having kept it.
  ASSERT_GT(position, 0.0);
  ASSERT_LT(position, 1.0);
  w.close();

  w.open();
  EXPECT_EQ(w.control(ControlTag::freezeButton)->GetValue(), 1.0);
  EXPECT_FALSE(w.control(ControlTag::scrollSlider)->IsDisabled());
  EXPECT_EQ(w.control(ControlTag::scrollSlider)->GetValue(), position);
  EXPECT_EQ(w.scope().scroll.load(), position);
  EXPECT_TRUE(w.scope().frozen.load());
}

// Each case damages one setting before opening, then reads it back. Values go to the nearest end
// of their range: a gain of 1.7 becomes 1.0, channel -1 becomes stereo, the lowest, and channel 7
// becomes right, the highest.
TEST(EditorCallbacks, RestoredValuesOutsideTheirRangesAreClampedAndStoredBack) {
  struct Case {
    const char* what;
    // Plain function pointers suffice, as the lambdas below capture nothing.
    void (*damage)(Settings&);
    void (*expect)(EditorWindow&);
  };
  const Case cases[] = {
      {"gain 1.7", [](Settings& s) { s.gain = 1.7; },
       [](EditorWindow& w) {
         EXPECT_EQ(w.settings().gain, 1.0);
         EXPECT_EQ(w.text(ControlTag::zoomKnob), "40.00 dB");
       }},
      {"mode 3", [](Settings& s) { s.mode = static_cast<Mode>(3); },
       [](EditorWindow& w) {
         EXPECT_EQ(w.settings().mode, Mode::envelope);
         EXPECT_EQ(w.text(ControlTag::modeSwitch), "envelope");
       }},
      {"channel -1", [](Settings& s) { s.channel = static_cast<Channel>(-1); },
       [](EditorWindow& w) { EXPECT_EQ(w.settings().channel, Channel::stereo); }},
      {"channel 7", [](Settings& s) { s.channel = static_cast<Channel>(7); },
       [](EditorWindow& w) {
         EXPECT_EQ(w.settings().channel, Channel::right);
         EXPECT_EQ(w.text(ControlTag::channelSwitch), "right");
       }},
      {"envelope duration 2.5", [](Settings& s) { s.envelopeModeDuration = 2.5; },
       [](EditorWindow& w) {
         EXPECT_EQ(w.settings().envelopeModeDuration, 1.0);
         // 4 s is 106.01 frames per column, cut to 106, which shows 3.9996 s.
         EXPECT_EQ(w.text(ControlTag::durationKnob), "4.000 s");
       }},
      {"waveform duration -0.3",
       [](Settings& s) {
         s.mode = Mode::waveform;
         s.waveformModeDuration = -0.3;
       },
       [](EditorWindow& w) {
         EXPECT_EQ(w.settings().waveformModeDuration, 0.0);
         EXPECT_EQ(w.text(ControlTag::durationKnob), "0.038 s");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorWindow w;
    c.damage(w.settings());
    w.open();
    c.expect(w);
  }
}

// A theme or scale outside its table, from a record some other code filled, reads as its default.
TEST(EditorCallbacks, AThemeOrScaleOutsideItsTableOpensAsItsDefault) {
  // Both indexes are tried below and above their tables. Unlike the clamped settings, they do not
  // go to the nearest end: theme 9 gives theme 0, and scale 6 gives 100 %.
  for (auto [theme, scale] : {std::pair{9, -4}, std::pair{-1, 6}}) {
    EditorWindow w;
    w.settings().theme = theme;
    w.settings().scale = scale;
    IGraphics& g = w.open();
    EXPECT_EQ(g.GetDrawScale(), 1.f);
    auto* title = static_cast<control::ControlBase*>(w.control(ControlTag::titleBar));
    EXPECT_EQ(title->getStyle().colors, themes[0]);
    // Found by position in the order of attachment, so attaching another control ahead of the
    // selectors shifts 19 and 20.
    auto* themeSelector = static_cast<control::ControlBase*>(g.GetControl(19));
    auto* scaleSelector = static_cast<control::ControlBase*>(g.GetControl(20));
    EXPECT_EQ(valueText(themeSelector), "blue");
    EXPECT_EQ(valueText(scaleSelector), "100 %");
  }
}

TEST(EditorCallbacks, TheSelectorsOpenAtTheSettingsThemeAndScale) {
  EditorWindow w;
  w.settings().theme = 3;
  IGraphics& g = w.open();
  EXPECT_EQ(valueText(g.GetControl(19)), "pink");
  EXPECT_EQ(valueText(g.GetControl(20)), "100 %");
}

// Checks the new colours in three places: the styles of the controls, the oscilloscope's trace
// patterns, which hold colours of their own, and the pixels drawn on the next frame.
TEST(EditorCallbacks, ChoosingPinkRecoloursExactlyTheThemedGroup) {
  EditorWindow w;
  IGraphics& g = w.open();
  w.frame();
  w.choose(themeSelectorX, themeSelectorY, 3);
  EXPECT_EQ(w.presenter->titles, std::vector<std::string>{"themes"});
  EXPECT_EQ(w.settings().theme, 3);

  int recoloured = 0;
  for (int i = 0; i < g.NControls(); ++i) {
    auto* c = dynamic_cast<control::ControlBase*>(g.GetControl(i));
    // Controls of other classes have no style to compare.
    if (c == nullptr) continue;
    if (c->GetGroup() == themedGroup) {
      EXPECT_EQ(c->getStyle().colors, design::theme::pink) << i;
      ++recoloured;
    } else {
      EXPECT_EQ(c->getStyle().colors, design::theme::neutral) << i << ": a grid keeps its colours";
    }
  }
  // The exact count catches a control added to or dropped from the group, which the loop alone
  // could accept.
  EXPECT_EQ(recoloured, 12);
  ASSERT_EQ(w.scope().tracePatterns.size(), 2u);
  EXPECT_EQ(w.scope().tracePatterns[0].GetSolidColor(),
            role(design::theme::pink, design::ColorRole::accentDark));

  w.frame();
  using design::ColorRole;
  EXPECT_TRUE(ColorNear(w.at(1.f, 24.f), role(design::theme::pink, ColorRole::handleFill), 2));
  EXPECT_TRUE(ColorNear(w.at(780.f, 40.f), COLOR_WHITE, 0)) << "the bar's right end stays white";
  // The 1-unit sample lines lie on pixel boundaries: half their colour in each of the two rows.
  EXPECT_TRUE(ColorNear(w.at(70.f, 80.f),
                        control::test::overWhite(role(design::theme::pink, ColorRole::accentDark), 128), 3));
  EXPECT_TRUE(ColorNear(w.at(70.f, 96.f),
                        control::test::overWhite(role(design::theme::pink, ColorRole::accent), 128), 3));
}

// Width and height stay in design units; only the draw scale and the window's size in pixels
// change. 832 * 1.3 = 1081.6 and 464 * 1.3 = 603.2 are both cut to whole pixels.
TEST(EditorCallbacks, Choosing130PercentResizesTheWindowAndTheHostsView) {
  EditorWindow w;
  IGraphicsLinux& g = w.open();
  w.choose(scaleSelectorX, scaleSelectorY, 4);
  EXPECT_EQ(w.presenter->titles, std::vector<std::string>{"scales"});
  EXPECT_EQ(w.settings().scale, 4);
  EXPECT_EQ(g.Width(), 832);
  EXPECT_EQ(g.Height(), 464);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.3f);
  EXPECT_EQ(g.WindowWidth(), 1081);
  EXPECT_EQ(g.WindowHeight(), 603);
  EXPECT_FLOAT_EQ(w.plugin->GetEditorScale(), 1.3f);
  w.close();
  // The new window takes its scale from the stored setting.
  EXPECT_FLOAT_EQ(w.open().GetDrawScale(), 1.3f);
}

}  // namespace
}  // namespace qf::Vistrel::test
