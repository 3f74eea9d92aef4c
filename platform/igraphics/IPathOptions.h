#pragma once
// Options of PathFill and PathStroke, and the direction of PathArc.

#include <array>
#include <initializer_list>

namespace iplug::igraphics {

enum class EFillRule { Winding, EvenOdd };
enum class ELineCap { Butt, Round, Square };
enum class ELineJoin { Miter, Round, Bevel };
// Clockwise on screen (y grows downwards) or counter-clockwise.
enum class EWinding { CW, CCW };

struct IFillOptions {
  EFillRule mFillRule = EFillRule::Winding;
  // Keep the path after filling (otherwise it is cleared).
  bool mPreserve = false;

  constexpr IFillOptions(bool preserve = false, EFillRule fillRule = EFillRule::Winding)
      : mFillRule(fillRule), mPreserve(preserve) {}
};

struct IStrokeOptions {
  // Dash lengths in design units, alternately on and off, starting at mOffset along the path.
  class DashOptions {
   public:
    static constexpr int kMaxDashes = 8;

    constexpr DashOptions() = default;
    constexpr DashOptions(std::initializer_list<float> dashes, float offset = 0.f) {
      SetDash(dashes, offset);
    }

    // Dashes beyond kMaxDashes are ignored; an empty list means a solid line.
    constexpr void SetDash(std::initializer_list<float> dashes, float offset = 0.f) {
      mCount = 0;
      for (float d : dashes) {
        if (mCount < kMaxDashes) mArray[mCount++] = d;
      }
      mOffset = offset;
    }

    constexpr int GetCount() const { return mCount; }
    constexpr float GetOffset() const { return mOffset; }
    constexpr const float* GetArray() const { return mArray.data(); }

   private:
    std::array<float, kMaxDashes> mArray{};
    int mCount = 0;
    float mOffset = 0.f;
  };

  float mMiterLimit = 10.f;
  // Keep the path after stroking (otherwise it is cleared).
  bool mPreserve = false;
  ELineCap mCapOption = ELineCap::Butt;
  ELineJoin mJoinOption = ELineJoin::Miter;
  DashOptions mDash;
};

}  // namespace iplug::igraphics
