/*
 * A press opens the address and sets mClicked for good; Draw picks the text colour from that and
 * the hover state.
 */
#include "platform/igraphics/IURLControl.h"

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

IURLControl::IURLControl(const IRECT& bounds, const char* str, const char* url, const IText& text,
                         const IColor& BGColor, const IColor& MOColor, const IColor& CLColor)
    : ITextControl(bounds, str, text, BGColor), mURL(url ? url : ""), mMOColor(MOColor), mCLColor(CLColor) {
  // Undoes the base constructor's SetIgnoreMouse(true), which would let presses pass through.
  SetIgnoreMouse(false);
}

void IURLControl::Draw(IGraphics& g) {
  IText text = mText;
  // Hover wins over clicked, so the clicked colour shows only once the pointer has left.
  if (mMouseIsOver) {
    text.mFGColor = mMOColor;
  } else if (mClicked) {
    text.mFGColor = mCLColor;
  }
  if (mBGColor.A > 0) g.FillRect(mBGColor, mRECT, &mBlend);
  g.DrawText(text, mStr.c_str(), mRECT, &mBlend);
}

void IURLControl::OnMouseDown(float, float, const IMouseMod&) {
  if (GetUI()) GetUI()->OpenURL(mURL.c_str());
  mClicked = true;
  SetDirty(false);
}

}  // namespace iplug::igraphics
