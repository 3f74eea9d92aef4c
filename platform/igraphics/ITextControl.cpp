/*
 * Draws a string over an optional background; sizing to the string needs the graphics context, so
 * it waits for OnInit instead of the constructor.
 */
#include "platform/igraphics/ITextControl.h"

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

ITextControl::ITextControl(const IRECT& bounds, const char* str, const IText& text, const IColor& BGColor,
                           bool setBoundsBasedOnStr)
    : IControl(bounds),
      mStr(str ? str : ""),
      mText(text),
      mBGColor(BGColor),
      mSetBoundsBasedOnStr(setBoundsBasedOnStr) {
  SetIgnoreMouse(true);
}

void ITextControl::Draw(IGraphics& g) {
  if (mBGColor.A > 0) g.FillRect(mBGColor, mRECT, &mBlend);
  g.DrawText(mText, mStr.c_str(), mRECT, &mBlend);
}

void ITextControl::OnInit() {
  if (mSetBoundsBasedOnStr) SetBoundsBasedOnStr();
}

void ITextControl::SetStr(const char* str) {
  const char* s = str ? str : "";
  if (mStr != s) {
    mStr = s;
    SetDirty(false);
  }
}

void ITextControl::SetText(const IText& text) {
  mText = text;
  SetDirty(false);
}

void ITextControl::SetBoundsBasedOnStr() {
  // Both rectangles stay as they are when there is no context to measure with or no text.
  if (!GetUI() || mStr.empty()) return;
  // Measuring starts from the current rectangle, so a later call aligns within the already shrunk
  // one.
  IRECT box = mRECT;
  GetUI()->MeasureText(mText, mStr.c_str(), box);
  SetTargetRECT(box);
  SetRECT(box);
}

}  // namespace iplug::igraphics
