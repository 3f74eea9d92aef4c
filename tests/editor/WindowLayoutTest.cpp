/*
 * Opens the editor offscreen and compares the controls it holds, and which of them are hidden,
 * with what the window should have. controlList walks the graphics context by index and turns each
 * control into an Entry with the help of kindOf, so one vector comparison covers type, tag, group,
 * click rectangle and order. The about box tests judge visibility through isLink and inNoList; the
 * latter works on list positions, so a control inserted early in the window shifts both the table
 * and those numbers. No test here runs a frame: state is read from the controls straight after the
 * clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ButtonControl.h"
#include "controls/CustomDrawControl.h"
#include "controls/GridControl.h"
#include "controls/HidingOverlayControl.h"
#include "controls/KnobControl.h"
#include "controls/LineControl.h"
#include "controls/PopupControl.h"
#include "controls/SwitchControl.h"
#include "core/BuildSettings.h"
#include "design/EditorConstants.h"
#include "platform/igraphics/IPanelControl.h"
#include "platform/igraphics/IURLControl.h"
#include "tests/editor/EditorTestSupport.h"

namespace qf::Vistrel::test {
namespace {

// The first cast that succeeds decides, so a class derived from another one in the chain has to be
// asked before its base, or it would be reported under the base's name. A type the chain does not
// know gives "unknown", which no row of expectedList carries, so the comparison fails.
std::string kindOf(IControl* c) {
  if (dynamic_cast<IPanelControl*>(c)) return "panel";
  if (dynamic_cast<control::CustomDrawControl*>(c)) return "custom";
  if (dynamic_cast<control::HidingOverlayControl*>(c)) return "overlay";
  if (dynamic_cast<control::GridControl*>(c)) return "grid";
  if (dynamic_cast<control::LineControl*>(c)) return "line";
  if (dynamic_cast<Oscilloscope*>(c)) return "oscilloscope";
  if (dynamic_cast<ScrollSlider*>(c)) return "slider";
  if (dynamic_cast<SignalMeter*>(c)) return "meter";
  if (dynamic_cast<IURLControl*>(c)) return "link";
  if (dynamic_cast<ITextControl*>(c)) return "text";
  if (dynamic_cast<control::ButtonControl*>(c)) return "button";
  if (dynamic_cast<control::SwitchControl*>(c)) return "switch";
  if (dynamic_cast<control::KnobControl*>(c)) return "knob";
  if (dynamic_cast<control::PopupControl*>(c)) return "popup";
  return "unknown";
}

// The table fills these fields by position, so their order matters; the defaulted comparison takes
// in all four.
struct Entry {
  std::string kind;
  int tag;
  std::string group;
  IRECT target;  // the rectangle that takes clicks: the one each control was built with
  bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Entry's namespace;
// without it a mismatch would be printed as raw bytes.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << e.kind << " tag " << e.tag << " \"" << e.group << "\" ";
  iplug::igraphics::PrintTo(e.target, os);
}

// Copies values out of the controls, so the list stays usable after the window is closed.
std::vector<Entry> controlList(IGraphics& g) {
  std::vector<Entry> list;
  for (int i = 0; i < g.NControls(); ++i) {
    IControl* c = g.GetControl(i);
    list.push_back({kindOf(c), c->GetTag(), c->GetGroup(), c->GetTargetRECT()});
  }
  return list;
}

// Has to stand above expectedList: globals of one source file are initialised in order, and the
// table copies this string.
const std::string themed = "MyControlGroup";

// The background and the 23 controls, in attach order.
const std::vector<Entry> expectedList{
    {"panel", -1, "", {0, 0, 832, 464}},         {"custom", 11, themed, {0, 0, 832, 48}},
    {"overlay", -1, "", {734, 13, 800, 35}},     {"grid", 5, "", {0, 48, 832, 176}},
    {"grid", 6, "", {0, 176, 832, 304}},         {"grid", 7, "", {0, 48, 832, 304}},
    {"line", -1, "", {0, 176, 832, 176}},        {"oscilloscope", 0, themed, {0, 48, 832, 304}},
    {"custom", -1, themed, {40, 64, 136, 112}},  {"line", -1, "", {0, 48, 832, 48}},
    {"slider", 10, themed, {0, 304, 832, 320}},  {"meter", 1, themed, {56, 379, 248, 405}},
    {"text", -1, "", {127, 334, 177, 354}},      {"button", 9, themed, {315, 379, 341, 405}},
    {"switch", 4, themed, {347, 379, 405, 405}}, {"knob", 3, themed, {412, 364, 468, 420}},
    {"knob", 2, themed, {476, 364, 532, 420}},   {"switch", 8, themed, {539, 379, 597, 405}},
    {"text", -1, "", {390, 334, 490, 354}},      {"popup", -1, themed, {680, 368, 776, 384}},
    {"popup", -1, themed, {680, 400, 776, 416}}, {"text", -1, "", {688, 334, 768, 354}},
    {"link", -1, "", {0, 270, 832, 288}},        {"link", -1, "", {0, 384, 832, 402}},
};

// Which controls are hidden, in list order.
std::vector<bool> hiddenList(IGraphics& g) {
  std::vector<bool> hidden;
  for (int i = 0; i < g.NControls(); ++i) hidden.push_back(g.GetControl(i)->IsHidden());
  return hidden;
}

bool isLink(IGraphics& g, int i) { return dynamic_cast<IURLControl*>(g.GetControl(i)) != nullptr; }
// The overlay leaves the background, the title bar, itself and the title underline alone.
bool inNoList(int i) { return i == 0 || i == 1 || i == 2 || i == 9; }

TEST(WindowLayout, EveryOpeningBuildsTheSameTwentyFourControls) {
  EditorWindow w;
  EXPECT_EQ(controlList(w.open()), expectedList);
  w.close();
  // With the old context gone, the second list can only come from controls built anew.
  EXPECT_EQ(w.plugin->GetUI(), nullptr);
  EXPECT_EQ(controlList(w.open()), expectedList);
}

TEST(WindowLayout, TheLogoOpensTheAboutBoxAndAClickInTheBoxClosesIt) {
  EditorWindow w;
  IGraphics& g = w.open();
  for (int i = 0; i < g.NControls(); ++i) EXPECT_EQ(g.GetControl(i)->IsHidden(), isLink(g, i)) << i;

  w.click(logoX, logoY);
  int hiddenA = 0;
  for (int i = 0; i < g.NControls(); ++i) {
    const bool hidden = g.GetControl(i)->IsHidden();
    // Hidden exactly when the control is neither a link nor on the exempt list, so this also
    // proves that the links have appeared.
    EXPECT_EQ(hidden, !isLink(g, i) && !inNoList(i)) << i;
    hiddenA += hidden;
  }
  // 24 controls less 2 links and 4 exempt ones.
  EXPECT_EQ(hiddenA, 18);

  // The links span the full width at heights 270 to 288 and 384 to 402, so 350 falls between them.
  w.click(400.f, 350.f);  // in the box, away from the links
  for (int i = 0; i < g.NControls(); ++i) EXPECT_EQ(g.GetControl(i)->IsHidden(), isLink(g, i)) << i;
}

TEST(WindowLayout, TheAboutBoxLinksOpenTheirAddresses) {
  EditorWindow w;
  w.open();
  w.click(400.f, 279.f);  // hidden: the click goes to what lies beneath, nothing opens
  EXPECT_TRUE(w.opener->opened.empty());
  w.click(logoX, logoY);
  // Both clicks hit the middle of a link, and the second one opens something only if the first has
  // left the box open. The recorder keeps click order, hence website before donation.
  w.click(416.f, 279.f);
  w.click(416.f, 393.f);
  EXPECT_EQ(w.opener->opened, (std::vector<std::string>{build::websiteURL, build::donationURL}));
  for (int i = 0; i < w.g().NControls(); ++i) {
    if (isLink(w.g(), i)) {
      EXPECT_FALSE(w.g().GetControl(i)->IsHidden()) << "a link click keeps the box open";
    }
  }
}

TEST(WindowLayout, TheAboutBoxIsClosedAgainAtTheNextOpening) {
  EditorWindow w;
  w.open();
  w.click(logoX, logoY);
  w.close();
  // open() also renews the context behind w.g(), which is null after close(), so the loop below
  // has to come after this line.
  const std::vector<bool> hidden = hiddenList(w.open());
  for (int i = 0; i < w.g().NControls(); ++i) EXPECT_EQ(hidden[i], isLink(w.g(), i)) << i;
}

}  // namespace
}  // namespace qf::Vistrel::test
