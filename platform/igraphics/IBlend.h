#pragma once
// How strongly a drawing call paints: its weight (0..1) multiplies the opacity of everything it draws.
// Drawing calls take it by pointer; a null pointer means full weight.

namespace iplug::igraphics {

// The weight disabled controls draw with (IControl::SetDisabled).
inline constexpr float kDisabledBlendWeight = 0.25f;

struct IBlend {
  float mWeight = 1.f;

  constexpr explicit IBlend(float weight = 1.f) : mWeight(weight) {}

  constexpr bool operator==(const IBlend&) const = default;
};

}  // namespace iplug::igraphics
