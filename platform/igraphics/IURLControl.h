#pragma once
// A text that opens a web address when clicked (through IGraphics::OpenURL). It draws in the mouse-over
// colour while hovered, in the clicked colour once it has been clicked, else in its text style's colour.

#include <string>

#include "platform/igraphics/ITextControl.h"

namespace iplug::igraphics {

class IURLControl : public ITextControl {
 public:
  IURLControl(const IRECT& bounds, const char* str, const char* url, const IText& text = DEFAULT_TEXT,
              const IColor& BGColor = COLOR_TRANSPARENT, const IColor& MOColor = COLOR_WHITE,
              const IColor& CLColor = COLOR_BLACK);

  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;

  const char* GetURL() const { return mURL.c_str(); }
  bool GetClicked() const { return mClicked; }

 private:
  std::string mURL;
  IColor mMOColor;
  IColor mCLColor;
  bool mClicked = false;
};

}  // namespace iplug::igraphics
