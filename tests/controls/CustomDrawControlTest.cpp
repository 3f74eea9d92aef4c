/*
 * Checks that a CustomDrawControl paints through the function it was given and nothing else, that
 * this function sees the colours set last, and that drawing with an empty function throws.
 */
#include <gtest/gtest.h>

#include <functional>

#include "controls/CustomDrawControl.h"
#include "design/EditorConstants.h"
#include "tests/controls/WidgetTestSupport.h"

namespace qf::control::test {
namespace {

using design::ColorRole;
namespace theme = design::theme;

const IRECT kBounds{10, 10, 60, 40};

TEST(CustomDrawControl, DrawsOnlyItsFunctionWhichReadsTheColoursOfTheLatestSet) {
  WidgetContext t;
  // Filled in by the drawing function, to show that it receives the very control that was
  // attached.
  CustomDrawControl* seen = nullptr;
  IControl* control =
      t.g().AttachControl(new CustomDrawControl(
                              kBounds,
                              [&](CustomDrawControl* self, IGraphics& g) {
                                seen = self;
                                g.FillRect(self->getStyle().getColor(ColorRole::accent), {20, 20, 30, 30});
                              },
                              makeStyle(theme::blue)),
                          kNoTag, Vistrel::themedGroup);
  t.g().ProcessFrame();
  EXPECT_EQ(seen, control);
  EXPECT_TRUE(ColorNear(t.at(25, 25), role(theme::blue, ColorRole::accent), 0));
  // No background, label or value of its own.
  EXPECT_NEAR(t.inkIn(kBounds), t.inkIn({20, 20, 30, 30}), 1e-9);

  // The cast is unchecked, so whatever belongs to this group must derive from ControlBase.
  t.g().ForControlInGroup(Vistrel::themedGroup,
                          [](IControl* c) { static_cast<ControlBase*>(c)->setColors(theme::pink); });
  EXPECT_TRUE(ColorNear(t.frame(25, 25), role(theme::pink, ColorRole::accent), 0));
}

TEST(CustomDrawControl, DrawingWithoutAFunctionThrows) {
  WidgetContext t;
  // A null function is accepted at construction and attachment; the exception comes from calling
  // the empty std::function and passes out through ProcessFrame.
  t.attach(new CustomDrawControl(kBounds, nullptr, makeStyle(theme::blue)));
  EXPECT_THROW(t.g().ProcessFrame(), std::bad_function_call);
}

}  // namespace
}  // namespace qf::control::test
