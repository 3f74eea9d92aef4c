#pragma once
// The buttons and modifier keys held during a mouse event.

namespace iplug::igraphics {

struct IMouseMod {
  bool L = false;  // left button
  bool R = false;  // right button
  bool S = false;  // shift
  bool C = false;  // control
  bool A = false;  // alt

  constexpr IMouseMod(bool l = false, bool r = false, bool s = false, bool c = false, bool a = false)
      : L(l), R(r), S(s), C(c), A(a) {}

  constexpr bool operator==(const IMouseMod&) const = default;
};

}  // namespace iplug::igraphics
