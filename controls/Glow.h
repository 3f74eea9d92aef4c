#pragma once
// The highlight of the round and pill-shaped widgets: a radial gradient centred on the widget that holds
// the role colour out to a fifth of its radius and fades to opaque white at the radius.

#include "platform/igraphics/IPattern.h"

namespace qf::control {

inline iplug::igraphics::IPattern makeGlow(float cx, float cy, float radius,
                                           const iplug::igraphics::IColor& centre) {
  return iplug::igraphics::IPattern::CreateRadialGradient(
      cx, cy, radius, {{centre, 0.2f}, {iplug::igraphics::COLOR_WHITE, 1.f}});
}

}  // namespace qf::control
