#pragma once
// The editor view a host embeds in its window, and the frame through which the view asks for a new
// size. On Linux the parent handed to attached is the X11 window id itself, cast to a pointer.

#include "platform/vst3/FUnknown.h"

namespace Steinberg {

struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
  int32 getWidth() const { return right - left; }
  int32 getHeight() const { return bottom - top; }
};

inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

class IPlugFrame;

class IPlugView : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29>;

  // kResultTrue for the window systems the view can live in. [main thread]
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  // Opens the view as a child of `parent` (an X11 window id on Linux). [main thread]
  virtual tresult attached(void* parent, FIDString type) = 0;
  // Closes the view before its parent goes away. [main thread]
  virtual tresult removed() = 0;
  // Takes a wheel turn; kResultFalse when not handled. [main thread]
  virtual tresult onWheel(float distance) = 0;
  // Takes a key press; kResultTrue only when handled. [main thread]
  virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  // Takes a key release; kResultTrue only when handled. [main thread]
  virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  // Stores the view's size (also before attached). [main thread]
  virtual tresult getSize(ViewRect* size) = 0;
  // The host resized the view's window. [main thread]
  virtual tresult onSize(ViewRect* newSize) = 0;
  // Focus came or went. [main thread]
  virtual tresult onFocus(TBool state) = 0;
  // Takes the host's frame (borrowed; null when closing). [main thread]
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  // kResultTrue when the user may resize the view. [main thread]
  virtual tresult canResize() = 0;
  // Adjusts *rect in place to the nearest size the view accepts. [main thread]
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};

class IPlugFrame : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3>;

  // Asks the host to resize the view; the host calls onSize within this call. [main thread]
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
 public:
  static constexpr const TUID& iid = uidFromWords<0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F>;
  using ScaleFactor = float;

  // Takes the host's content scale; kResultTrue when handled. [main thread]
  virtual tresult setContentScaleFactor(ScaleFactor factor) = 0;
};

}  // namespace Steinberg
