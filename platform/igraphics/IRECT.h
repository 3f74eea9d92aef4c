#pragma once
// The graphics layer's rectangle: left, top, right, bottom in design units (floats).
// A rectangle whose four coordinates are all exactly 0 is empty; unions skip empty operands.

#include <algorithm>

namespace iplug::igraphics {

struct IRECT {
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }

  constexpr bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }

  // Half-open: the left and top edges are inside, the right and bottom edges are not.
  constexpr bool Contains(float x, float y) const { return !Empty() && x >= L && x < R && y >= T && y < B; }

  // Whether `o` lies wholly inside this rectangle (edges may touch).
  constexpr bool Contains(const IRECT& o) const {
    return !Empty() && !o.Empty() && o.L >= L && o.T >= T && o.R <= R && o.B <= B;
  }

  constexpr bool Intersects(const IRECT& o) const {
    return !Empty() && !o.Empty() && L < o.R && o.L < R && T < o.B && o.T < B;
  }

  constexpr IRECT Union(const IRECT& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B)};
  }

  constexpr IRECT Intersect(const IRECT& o) const {
    if (!Intersects(o)) return {};
    return {std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B)};
  }

  // Grown by `amount` on every side (negative shrinks).
  constexpr IRECT GetPadded(float amount) const { return {L - amount, T - amount, R + amount, B + amount}; }

  constexpr IRECT GetTranslated(float x, float y) const { return {L + x, T + y, R + x, B + y}; }

  constexpr IRECT GetScaled(float s) const { return {L * s, T * s, R * s, B * s}; }

  constexpr bool operator==(const IRECT&) const = default;
};

}  // namespace iplug::igraphics
