#pragma once
// The editor's own constants, made from the house design: the control-group names, the styles of the
// grids, the meter, the switches and the selectors, the starting colour set and the table of themes; the
// zoom knob's default position, defaultGain, comes with the settings record it belongs to. Compile-time
// data like the design itself, readable from any thread.

#include <array>

#include "core/Settings.h"
#include "design/Design.h"

namespace qf::Vistrel {

// The controls that follow the colour theme are attached under this group; the theme callbacks recolour
// exactly its members, so each must be a ControlBase.
inline constexpr char themedGroup[] = "MyControlGroup";
// Every other control; no group operation matches the empty name.
inline constexpr char noGroup[] = "";

// The grid styles differ only in the vertical alignment of their numbers, which puts a number of the
// upper grid above its line and one of the lower grid below it.
inline constexpr design::Style upperGridStyle = design::defaultStyle;
inline constexpr design::Style lowerGridStyle = [] {
  design::Style s = design::defaultStyle;
  s.valueText.mVAlign = iplug::igraphics::EVAlign::Bottom;
  return s;
}();
inline constexpr design::Style timeGridStyle = lowerGridStyle;

inline constexpr design::Style meterStyle{
    design::theme::blue,
    design::text::label,
    design::IText{14.f, design::palette::blueGrey[900], "Abel-Regular"},
    1.f,
    8.f,
    true,
    false,
};
inline constexpr design::Style switchStyle{
    design::theme::blue, design::text::label, design::text::value, 1.f, 15.f, true, true,
};
inline constexpr design::Style popupStyle{
    design::theme::blue, design::text::label, design::text::value, 1.f, 8.f, true, true,
};

// The colours the themed controls are built with, until the window's opening gives them the chosen theme.
inline constexpr design::ColorSet defaultColors = design::theme::blue;

// Indexed by the settings' theme number, in the order of the theme selector's items.
inline constexpr std::array<design::ColorSet, 4> themes{design::theme::blue, design::theme::orange,
                                                        design::theme::green, design::theme::pink};

}  // namespace qf::Vistrel
