#pragma once
// What a fill or stroke paints with: a solid colour, or a linear or radial gradient with colour stops.
// Gradients pad: beyond the first and last stop their end colours continue. A plain value, no allocation.

#include <array>
#include <initializer_list>

#include "platform/igraphics/IColor.h"

namespace iplug::igraphics {

enum class EPatternType { Solid, Linear, Radial };

struct IColorStop {
  IColor mColor = COLOR_TRANSPARENT;
  // 0 at the gradient's start (linear) or centre (radial), 1 at its end or radius.
  float mOffset = 0.f;

  constexpr IColorStop() = default;
  constexpr IColorStop(const IColor& color, float offset) : mColor(color), mOffset(offset) {}

  constexpr bool operator==(const IColorStop&) const = default;
};

class IPattern {
 public:
  static constexpr int kMaxStops = 16;

  // A pattern of the given type without stops (paints nothing until stops are added).
  constexpr explicit IPattern(EPatternType type = EPatternType::Solid) : mType(type) {}

  // A solid colour; converts implicitly so a colour can be passed wherever a pattern is taken.
  constexpr IPattern(const IColor& color) : mType(EPatternType::Solid) { AddStop(color, 0.f); }

  // From (x1, y1) at offset 0 to (x2, y2) at offset 1.
  static constexpr IPattern CreateLinearGradient(float x1, float y1, float x2, float y2,
                                                 std::initializer_list<IColorStop> stops = {}) {
    IPattern p(EPatternType::Linear);
    p.mGeometry = {x1, y1, x2, y2};
    for (const IColorStop& s : stops) p.AddStop(s.mColor, s.mOffset);
    return p;
  }

  // Offset 0 at the centre (cx, cy), offset 1 at `radius` from it.
  static constexpr IPattern CreateRadialGradient(float cx, float cy, float radius,
                                                 std::initializer_list<IColorStop> stops = {}) {
    IPattern p(EPatternType::Radial);
    p.mGeometry = {cx, cy, radius, 0.f};
    for (const IColorStop& s : stops) p.AddStop(s.mColor, s.mOffset);
    return p;
  }

  // Stops beyond kMaxStops are ignored.
  constexpr void AddStop(const IColor& color, float offset) {
    if (mNStops < kMaxStops) mStops[mNStops++] = IColorStop(color, offset);
  }

  constexpr EPatternType GetType() const { return mType; }
  constexpr int NStops() const { return mNStops; }
  constexpr const IColorStop& GetStop(int idx) const { return mStops[idx]; }
  // The colour of a solid pattern (transparent when it has no stop).
  constexpr IColor GetSolidColor() const { return mNStops > 0 ? mStops[0].mColor : COLOR_TRANSPARENT; }

  // Linear: x1, y1, x2, y2. Radial: cx, cy, radius, unused.
  constexpr const std::array<float, 4>& GetGeometry() const { return mGeometry; }

  constexpr bool operator==(const IPattern&) const = default;

 private:
  EPatternType mType;
  std::array<float, 4> mGeometry{};
  std::array<IColorStop, kMaxStops> mStops{};
  int mNStops = 0;
};

}  // namespace iplug::igraphics
