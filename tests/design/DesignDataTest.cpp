/*
 * Pins the colour tables, the default style and the editor constants to the relations that they
 * must keep. Colour roles are addressed by plain index, so reordering the roles breaks these tests
 * even if no colour changes. The theme tests compare whole sets with each other and with palette
 * shades; the style tests change local copies, which leaves the shared constants as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "design/Design.h"
#include "design/EditorConstants.h"

namespace {

using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using qf::design::ColorRole;
using qf::design::ColorSet;
using qf::design::Style;
namespace theme = qf::design::theme;

// Refers to the set instead of copying it, so the set must outlive this entry.
struct NamedSet {
  const char* name;
  const ColorSet& colors;
};

const std::vector<NamedSet> kThemes{
    {"blue", theme::blue}, {"orange", theme::orange}, {"green", theme::green}, {"pink", theme::pink}};

IColor roleOf(const ColorSet& set, unsigned role) { return set[role]; }

TEST(DesignData, OnlyTheClearRoleOfEverySetIsTransparent) {
  std::vector<NamedSet> sets = kThemes;
  sets.push_back({"neutral", theme::neutral});
  for (const NamedSet& set : sets) {
    for (unsigned role = 0; role < set.colors.size(); ++role) {
      EXPECT_EQ(roleOf(set.colors, role).A, role == 0 ? 0 : 255) << set.name << " role " << role;
    }
  }
}

TEST(DesignData, ThemesDifferExactlyInTheirAccentRoles) {
  // The two lists together name each index from 0 to 12 once. Role 0 is transparent in every theme
  // yet listed as themed, so its difference lies in the red, green or blue part.
  const std::initializer_list<unsigned> shared{1, 2, 3, 5, 11, 12};
  const std::initializer_list<unsigned> themed{0, 4, 6, 7, 8, 9, 10};
  for (size_t a = 0; a < kThemes.size(); ++a) {
    for (size_t b = a + 1; b < kThemes.size(); ++b) {
      for (unsigned role : shared) {
        EXPECT_EQ(roleOf(kThemes[a].colors, role), roleOf(kThemes[b].colors, role))
            << kThemes[a].name << "/" << kThemes[b].name << " role " << role;
      }
      for (unsigned role : themed) {
        EXPECT_NE(roleOf(kThemes[a].colors, role), roleOf(kThemes[b].colors, role))
            << kThemes[a].name << "/" << kThemes[b].name << " role " << role;
      }
    }
  }
}

TEST(DesignData, RolesThatShareAShadeWithinASet) {
  struct Case {
    const char* set;
    const ColorSet& colors;
    std::initializer_list<unsigned> roles;
    IColor shade;
  };
  namespace palette = qf::design::palette;
  // Role 12 is shared by the four themes, so the orange entry fixes its shade for the other three
  // too.
  const Case cases[] = {
      {"orange", theme::orange, {8, 10, 12}, palette::orange[900]},
      {"green", theme::green, {8, 10}, palette::green[900]},
      {"pink", theme::pink, {4, 9}, palette::pink[50]},
      {"blue", theme::blue, {4, 6}, palette::lightBlue[100]},
      {"orange", theme::orange, {4, 6}, palette::orange[100]},
      {"neutral", theme::neutral, {1, 2, 3}, palette::blueGrey[50]},
  };
  for (const Case& c : cases) {
    for (unsigned role : c.roles) EXPECT_EQ(roleOf(c.colors, role), c.shade) << c.set << " role " << role;
  }
}

TEST(DesignData, SetColorReplacesOneRoleAndIgnoresAnIndexPastTheLast) {
  Style style = qf::design::defaultStyle;
  const IColor red{255, 255, 0, 0};
  style.setColor(ColorRole::accent, red);
  for (unsigned role = 0; role < style.colors.size(); ++role) {
    const IColor expected = role == 7 ? red : theme::neutral[role];
    EXPECT_EQ(style.getColor(static_cast<ColorRole>(role)), expected) << "role " << role;
  }
  // One past the last valid index: the write must change nothing, and the read must answer with
  // the transparent colour instead of reaching outside the set.
  const auto pastTheLast = static_cast<ColorRole>(qf::design::colorRoleCount);
  style.setColor(pastTheLast, red);
  EXPECT_EQ(style.getColor(pastTheLast), iplug::igraphics::COLOR_TRANSPARENT);
  EXPECT_EQ(style.colors[12], theme::neutral[12]);
}

TEST(EditorConstants, GridStylesDifferOnlyInTheirNumbersVerticalAlignment) {
  using namespace qf::Vistrel;
  EXPECT_EQ(upperGridStyle, qf::design::defaultStyle);
  EXPECT_EQ(lowerGridStyle, timeGridStyle);
  EXPECT_EQ(upperGridStyle.valueText.mVAlign, EVAlign::Top);
  EXPECT_EQ(lowerGridStyle.valueText.mVAlign, EVAlign::Bottom);
  // Changing this one field must make the copy equal to the upper style, which proves that no
  // other compared field differs.
  Style aligned = lowerGridStyle;
  aligned.valueText.mVAlign = EVAlign::Top;
  EXPECT_EQ(aligned, upperGridStyle);
}

TEST(EditorConstants, DefaultGainIsTheZoomPositionOfUnityGainAndTheSettingsDefault) {
  using namespace qf::Vistrel;
  // The curve runs from 0.1 at position 0 to 100 at position 1. It reaches 1.0 where the position
  // is (0.9 / 99.9)^(1 / 4.3), about 0.334.
  EXPECT_NEAR(std::pow(defaultGain, 4.3) * 99.9 + 0.1, 1.0, 1e-12);
  EXPECT_EQ(Settings{}.gain, defaultGain);
}

}  // namespace
