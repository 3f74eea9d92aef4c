/*
 * Pins down what a control does by itself and while it is being attached. Most tests use a
 * TestControl with no context and watch its value, dirty flag and action callback; the last one
 * attaches a control to a TestContext and logs its hooks. The central rule is that SetValue stores
 * whatever it is given, while SetDirty brings the value into 0 to 1 and then, if asked, runs the
 * action.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

TEST(Control, SetValueStoresWithoutClamping) {
  TestControl c({0, 0, 10, 10});
  c.SetValue(1.7);
  EXPECT_EQ(c.GetValue(), 1.7);
  c.SetValue(-3.0);
  EXPECT_EQ(c.GetValue(), -3.0);
}

// NaN is among the cases because it fails every ordered comparison, so a clamp built from plain
// comparisons could let it through; it has to become 0.
TEST(Control, SetDirtyClampsTheValueAndRunsTheActionBeforeReturning) {
  struct Case {
    double value;
    double clamped;
  };
  const Case cases[] = {{-0.5, 0.0}, {0.0, 0.0}, {0.3, 0.3},
                        {1.0, 1.0},  {1.7, 1.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const Case& k : cases) {
    std::vector<double> seen;
    TestControl c({0, 0, 10, 10}, nullptr, [&](IControl* caller) { seen.push_back(caller->GetValue()); });
    // Cleared first, so that a flag left over from construction cannot satisfy the dirty check
    // below.
    c.ClearDirty();
    c.SetValue(k.value);
    c.SetDirty(true);
    EXPECT_EQ(c.GetValue(), k.clamped) << k.value;
    ASSERT_EQ(seen.size(), 1u) << k.value;
    EXPECT_EQ(seen[0], k.clamped) << "the action sees the clamped value";
    EXPECT_TRUE(c.IsDirty());
  }
}

TEST(Control, SetDirtyWithoutActionClampsAndMarksOnly) {
  int actions = 0;
  TestControl c({0, 0, 10, 10}, nullptr, [&](IControl*) { ++actions; });
  c.ClearDirty();
  c.SetValue(2.0);
  c.SetDirty(false);
  EXPECT_EQ(c.GetValue(), 1.0);
  EXPECT_TRUE(c.IsDirty());
  EXPECT_EQ(actions, 0);
}

// Asks for the action where none was given: the call has to skip it and still mark the control.
TEST(Control, SetDirtyWithAnEmptyActionOnlyMarks) {
  TestControl c({0, 0, 10, 10});
  c.ClearDirty();
  c.SetDirty(true);
  EXPECT_TRUE(c.IsDirty());
}

TEST(Control, SetRECTMovesTheDrawingRectangleOnlyClearsHoverAndRunsOnResize) {
  struct Resizing : TestControl {
    using TestControl::TestControl;
    void OnResize() override { ++resizes; }
    int resizes = 0;
  };
  Resizing c({0, 0, 10, 10});
  // Hover is switched on first, since otherwise the check that SetRECT clears it would pass
  // without proving anything.
  c.OnMouseOver(5, 5, {});
  ASSERT_TRUE(c.GetMouseIsOver());
  c.SetRECT({0, 0, 30, 40});
  EXPECT_EQ(c.GetRECT(), IRECT(0, 0, 30, 40));
  EXPECT_EQ(c.GetTargetRECT(), IRECT(0, 0, 10, 10));
  EXPECT_FALSE(c.GetMouseIsOver());
  // Exactly one call: construction does not count as a resize.
  EXPECT_EQ(c.resizes, 1);
}

TEST(Control, DisabledControlBlendsAtAQuarterAndHiddenOrDisabledRedraws) {
  TestControl c({0, 0, 10, 10});
  c.ClearDirty();
  c.SetDisabled(true);
  EXPECT_TRUE(c.IsDisabled());
  EXPECT_EQ(c.GetBlend().mWeight, 0.25f);
  EXPECT_TRUE(c.IsDirty());
  c.SetDisabled(false);
  EXPECT_EQ(c.GetBlend().mWeight, 1.f);
  // Clears the mark left by SetDisabled, so the last check speaks for Hide alone.
  c.ClearDirty();
  c.Hide(true);
  EXPECT_TRUE(c.IsHidden());
  EXPECT_TRUE(c.IsDirty());
}

// A double click leaves 0.4 as it is but still runs the action once.
TEST(Control, DefaultDoubleClickKeepsTheValueAndRunsTheAction) {
  int actions = 0;
  TestControl c({0, 0, 10, 10}, nullptr, [&](IControl*) { ++actions; });
  c.SetValue(0.4);
  c.OnMouseDblClick(1, 1, {});
  EXPECT_EQ(c.GetValue(), 0.4);
  EXPECT_EQ(actions, 1);
}

TEST(Control, AttachRunsTheHooksInOrderWithTheContextSet) {
  struct Hooked : TestControl {
    explicit Hooked(std::vector<std::string>& log) : TestControl({0, 0, 10, 10}), mLog(log) {}
    // Notes the context and its control count at the moment of the hook; -1 stands in when there
    // is no context to ask.
    void Record(const char* hook) {
      mLog.push_back(std::string(hook) + (GetUI() ? "" : " without context") + " with " +
                     std::to_string(GetUI() ? GetUI()->NControls() : -1) + " attached");
    }
    void OnInit() override { Record("init"); }
    void OnResize() override { Record("resize"); }
    void OnRescale() override { Record("rescale"); }
    void OnAttached() override { Record("attached"); }
    std::vector<std::string>& mLog;
  };
  TestContext t;
  std::vector<std::string> log;
  IControl* c = t.g().AttachControl(new Hooked(log), 7, "group");
  ASSERT_NE(c, nullptr);
  // The count changes from 0 to 1 between rescale and attached, so the first three hooks can use
  // the context but will not find their own control in its list.
  EXPECT_EQ(log, (std::vector<std::string>{"init with 0 attached", "resize with 0 attached",
                                           "rescale with 0 attached", "attached with 1 attached"}));
  EXPECT_EQ(c->GetTag(), 7);
  EXPECT_EQ(c->GetGroup(), "group");
  EXPECT_EQ(c->GetUI(), &t.g());
}

}  // namespace
}  // namespace iplug::igraphics::test
