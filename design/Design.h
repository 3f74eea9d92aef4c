#pragma once
// The house design every drawing unit reads: the colour ramps, the five colour sets (four themes and a
// neutral set), the text styles and the Style record that each control copies. All of it is constant
// data, built at compile time, so any thread may read it at any time and no start-up order matters.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IText.h"

namespace qf::design {

using iplug::igraphics::IColor;
using iplug::igraphics::IText;

namespace palette {

constexpr IColor opaque(std::uint32_t rgb) {
  return {255, static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
          static_cast<int>(rgb & 0xFF)};
}

// Ten shades from the lightest (50) to the darkest (900), all opaque. Indexed by shade number, checked at
// compile time, so a shade that does not exist cannot be asked for.
class Ramp {
 public:
  constexpr explicit Ramp(std::array<std::uint32_t, 10> rgb) : mRGB(rgb) {}

  consteval IColor operator[](int shade) const {
    const int index = shade == 50 ? 0 : shade / 100;
    if (shade != 50 && (shade % 100 != 0 || index < 1 || index > 9)) throw "no such shade";
    return opaque(mRGB[static_cast<std::size_t>(index)]);
  }

 private:
  std::array<std::uint32_t, 10> mRGB;
};

// The four accent shades A100, A200, A400 and A700, indexed by 100, 200, 400 and 700.
class AccentRamp {
 public:
  constexpr explicit AccentRamp(std::array<std::uint32_t, 4> rgb) : mRGB(rgb) {}

  consteval IColor operator[](int shade) const {
    const int index = shade == 100 ? 0 : shade == 200 ? 1 : shade == 400 ? 2 : shade == 700 ? 3 : -1;
    if (index < 0) throw "no such shade";
    return opaque(mRGB[static_cast<std::size_t>(index)]);
  }

 private:
  std::array<std::uint32_t, 4> mRGB;
};

// clang-format off
//                                 50        100       200       300       400       500       600       700       800       900
inline constexpr Ramp blueGrey{{0xECEFF1, 0xCFD8DC, 0xB0BEC5, 0x90A4AE, 0x78909C, 0x607D8B, 0x546E7A, 0x455A64, 0x37474F, 0x263238}};
inline constexpr Ramp lightBlue{{0xE1F4FB, 0xB3E4F6, 0x83D2F0, 0x56C0E9, 0x38B2E6, 0x22A5E2, 0x1C98D4, 0x1585C1, 0x1374AD, 0x0B558B}};
inline constexpr Ramp orange{{0xFFF3DF, 0xFFE0AF, 0xFFCC7A, 0xFFB642, 0xFFA60C, 0xFF9600, 0xFC8A00, 0xF67900, 0xF16900, 0xE94C00}};
inline constexpr Ramp green{{0xE6F7E9, 0xC4EBC9, 0x9EDEA6, 0x73D181, 0x4FC765, 0x22BC48, 0x14AD3F, 0x009A33, 0x008927, 0x006A10}};
inline constexpr Ramp pink{{0xFCE4EC, 0xF8BBD0, 0xF48FB1, 0xF06292, 0xEC407A, 0xE91E63, 0xD81B60, 0xC2185B, 0xAD1457, 0x880E4F}};
// clang-format on
inline constexpr AccentRamp pinkAccent{{0xFF80AB, 0xFF4081, 0xF50057, 0xC51162}};

}  // namespace palette

// The fixed meaning of each entry of a colour set.
enum class ColorRole : std::uint32_t {
  accentClear = 0,
  foreground = 1,
  frameLine = 2,
  trackLine = 3,
  meterBackground = 4,
  greyDark = 5,
  handleFill = 6,
  accent = 7,
  accentDark = 8,
  hoverGlow = 9,
  pressedGlow = 10,
  greyLight = 11,
  orangeDeep = 12,
};

inline constexpr std::size_t colorRoleCount = 13;

using ColorSet = std::array<IColor, colorRoleCount>;

namespace theme {

namespace detail {
constexpr IColor clear(IColor c) { return {0, c.R, c.G, c.B}; }
}  // namespace detail

namespace p = palette;

// clang-format off
// Roles in ColorRole order. Only roles 0, 4, 6, 7, 8, 9 and 10 differ between the four themes.
inline constexpr ColorSet blue{
    detail::clear(p::lightBlue[400]), p::blueGrey[900], p::blueGrey[600], p::blueGrey[100],
    p::lightBlue[100], p::blueGrey[800], p::lightBlue[100], p::lightBlue[400], p::lightBlue[900],
    p::lightBlue[50], p::lightBlue[800], p::blueGrey[100], p::orange[900]};
inline constexpr ColorSet orange{
    detail::clear(p::orange[400]), p::blueGrey[900], p::blueGrey[600], p::blueGrey[100],
    p::orange[100], p::blueGrey[800], p::orange[100], p::orange[400], p::orange[900],
    p::orange[50], p::orange[900], p::blueGrey[100], p::orange[900]};
inline constexpr ColorSet green{
    detail::clear(p::green[500]), p::blueGrey[900], p::blueGrey[600], p::blueGrey[100],
    p::green[100], p::blueGrey[800], p::green[200], p::green[500], p::green[900],
    p::green[50], p::green[900], p::blueGrey[100], p::orange[900]};
inline constexpr ColorSet pink{
    detail::clear(p::pink[400]), p::blueGrey[900], p::blueGrey[600], p::blueGrey[100],
    p::pink[50], p::blueGrey[800], p::pink[100], p::pink[400], p::pink[900],
    p::pink[50], p::pink[800], p::blueGrey[100], p::orange[900]};
// The colours of the grids, which keep them whatever the theme.
inline constexpr ColorSet neutral{
    detail::clear(p::blueGrey[500]), p::blueGrey[50], p::blueGrey[50], p::blueGrey[50],
    p::blueGrey[500], p::blueGrey[500], p::blueGrey[100], p::blueGrey[100], p::blueGrey[100],
    p::blueGrey[100], p::blueGrey[100], p::blueGrey[100], p::orange[900]};
// clang-format on

}  // namespace theme

namespace text {

using iplug::igraphics::COLOR_BLACK;
using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;

inline constexpr IText label{18.f, COLOR_BLACK, "Abel-Regular", EAlign::Center, EVAlign::Middle};
inline constexpr IText heading{20.f, palette::blueGrey[200], "Abel-Regular", EAlign::Center, EVAlign::Middle};
inline constexpr IText value{15.f, COLOR_BLACK, "Abel-Regular", EAlign::Center, EVAlign::Middle};
inline constexpr IText icon{15.f, COLOR_BLACK, "forkawesome", EAlign::Center, EVAlign::Middle};

}  // namespace text

// The style a control copies at construction and owns from then on. A plain aggregate, so styles can be
// spelled field by field as constants.
struct Style {
  ColorSet colors;
  IText labelText;
  IText valueText;
  float frameThickness;
  float labelGap;
  bool showLabel;
  bool showValue;

  // Every caller passes a ColorRole; a value past the last role reads as transparent.
  constexpr IColor getColor(ColorRole index) const {
    const auto i = static_cast<std::size_t>(index);
    return i < colors.size() ? colors[i] : iplug::igraphics::COLOR_TRANSPARENT;
  }
  // A value past the last role is ignored.
  constexpr void setColor(ColorRole index, const IColor& color) {
    const auto i = static_cast<std::size_t>(index);
    if (i < colors.size()) colors[i] = color;
  }

  constexpr bool operator==(const Style&) const = default;
};

// Not used by any control directly; the editor's grid styles start from it.
inline constexpr Style defaultStyle{
    theme::neutral,
    iplug::igraphics::DEFAULT_TEXT,
    IText{14.f, palette::blueGrey[900], "Abel-Regular", text::EAlign::Near, text::EVAlign::Top},
    1.f,
    0.f,
    false,
    true,
};

}  // namespace qf::design
