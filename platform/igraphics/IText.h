#pragma once
// A text style: font id, size, colour, text-entry colours, angle and alignment in the text's rectangle.
// A literal type, so styles built from DEFAULT_TEXT at load time need no start-up ordering.

#include "platform/igraphics/IColor.h"

namespace iplug::igraphics {

enum class EAlign { Near, Center, Far };
enum class EVAlign { Top, Middle, Bottom };

inline constexpr const char* DEFAULT_FONT = "Roboto-Regular";

struct IText {
  static constexpr int kMaxFontIdLength = 64;

  // The font id given to LoadFont; longer ids are cut to kMaxFontIdLength - 1 characters.
  char mFont[kMaxFontIdLength] = {};
  float mSize = 14.f;
  IColor mFGColor = COLOR_BLACK;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;
  // Degrees, clockwise, about the centre of the text's box.
  float mAngle = 0.f;
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  // A null font id means DEFAULT_FONT.
  constexpr IText(float size = 14.f, const IColor& color = COLOR_BLACK, const char* fontID = nullptr,
                  EAlign align = EAlign::Center, EVAlign valign = EVAlign::Middle, float angle = 0.f,
                  const IColor& textEntryBGColor = COLOR_WHITE, const IColor& textEntryFGColor = COLOR_BLACK)
      : mSize(size),
        mFGColor(color),
        mTextEntryBGColor(textEntryBGColor),
        mTextEntryFGColor(textEntryFGColor),
        mAngle(angle),
        mAlign(align),
        mVAlign(valign) {
    SetFont(fontID ? fontID : DEFAULT_FONT);
  }

  constexpr void SetFont(const char* fontID) {
    int i = 0;
    for (; fontID[i] != '\0' && i < kMaxFontIdLength - 1; ++i) mFont[i] = fontID[i];
    for (; i < kMaxFontIdLength; ++i) mFont[i] = '\0';
  }

  constexpr bool operator==(const IText&) const = default;
};

// "Roboto-Regular", 14, black, centred both ways.
inline constexpr IText DEFAULT_TEXT{14.f, COLOR_BLACK, DEFAULT_FONT, EAlign::Center, EVAlign::Middle};

}  // namespace iplug::igraphics
