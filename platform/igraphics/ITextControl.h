#pragma once
// A control that draws one text in its rectangle over an optional background colour. It lets clicks
// through to what lies under it.

#include <string>

#include "platform/igraphics/IColor.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IText.h"

namespace iplug::igraphics {

class ITextControl : public IControl {
 public:
  // With setBoundsBasedOnStr, OnInit shrinks both rectangles to the text's box as the style aligns it.
  ITextControl(const IRECT& bounds, const char* str = "", const IText& text = DEFAULT_TEXT,
               const IColor& BGColor = COLOR_TRANSPARENT, bool setBoundsBasedOnStr = false);

  void Draw(IGraphics& g) override;
  void OnInit() override;

  // Redraws when the text changes.
  void SetStr(const char* str);
  const char* GetStr() const { return mStr.c_str(); }
  void SetText(const IText& text);
  const IText& GetText() const { return mText; }
  void SetBoundsBasedOnStr();

 protected:
  std::string mStr;
  IText mText;
  IColor mBGColor;
  bool mSetBoundsBasedOnStr;
};

}  // namespace iplug::igraphics
