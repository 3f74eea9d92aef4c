/*
 * Checks how a graphics context keeps its controls: refusing a duplicate tag, visiting a group by
 * name, and placing a background panel. Each test fills its own TestContext through the attach
 * calls and then reads the list back by index, tag or group.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/igraphics/GraphicsTestSupport.h"

namespace iplug::igraphics::test {
namespace {

TEST(ControlList, AUsedTagIsRefusedAndTheListStaysAsItWas) {
  TestContext t;
  IControl* first = t.g().AttachControl(new TestControl({0, 0, 10, 10}), 3);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(t.g().AttachControl(new TestControl({0, 0, 10, 10}), 3), nullptr);
  EXPECT_EQ(t.g().NControls(), 1);
  EXPECT_EQ(t.g().GetControlWithTag(3), first);
  // Untagged controls never collide.
  EXPECT_NE(t.g().AttachControl(new TestControl({0, 0, 10, 10})), nullptr);
  // Leaving the tag out and passing kNoTag come to the same, and looking up kNoTag still finds
  // neither control.
  EXPECT_NE(t.g().AttachControl(new TestControl({0, 0, 10, 10}), kNoTag), nullptr);
  EXPECT_EQ(t.g().NControls(), 3);
  EXPECT_EQ(t.g().GetControlWithTag(4), nullptr);
  EXPECT_EQ(t.g().GetControlWithTag(kNoTag), nullptr);
}

// Positions 0 and 4 match; the near misses are a longer name, another case and a bare prefix.
TEST(ControlList, GroupIterationVisitsExactMatchesInListOrderAndNeverTheEmptyGroup) {
  TestContext t;
  std::vector<IControl*> members;
  const char* groups[] = {"MyControlGroup", "", "MyControlGroup2", "mycontrolgroup", "MyControlGroup", "My"};
  for (const char* group : groups) {
    IControl* c = t.g().AttachControl(new TestControl({0, 0, 10, 10}), kNoTag, group);
    if (std::string(group) == "MyControlGroup") members.push_back(c);
  }
  std::vector<IControl*> visited;
  t.g().ForControlInGroup("MyControlGroup", [&](IControl* c) { visited.push_back(c); });
  EXPECT_EQ(visited, members);

  int emptyVisits = 0;
  // One attached control does have the empty group, so zero visits is a real result.
  t.g().ForControlInGroup("", [&](IControl*) { ++emptyVisits; });
  EXPECT_EQ(emptyVisits, 0);
}

TEST(ControlList, PanelBackgroundGoesFirstFillsTheContextAndLetsClicksThrough) {
  TestContext t(120, 80);
  IControl* top = t.g().AttachControl(new TestControl({0, 0, 10, 10}));
  IControl* panel = t.g().AttachPanelBackground(COLOR_GREEN);
  EXPECT_EQ(t.g().GetControl(0), panel);
  EXPECT_EQ(t.g().GetControl(1), top);
  EXPECT_EQ(panel->GetRECT(), IRECT(0, 0, 120, 80));

  // The pixel is there to read only after a frame, and (60, 40) lies outside the small control.
  t.g().ProcessFrame();
  EXPECT_TRUE(ColorNear(t.g().GetPixel(60, 40), COLOR_GREEN, 0));

  EXPECT_TRUE(panel->GetIgnoreMouse());
}

}  // namespace
}  // namespace iplug::igraphics::test
