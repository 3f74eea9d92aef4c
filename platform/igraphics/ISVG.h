#pragma once
// A loaded SVG drawing, as LoadSVG returns it and DrawSVG takes it. Cheap to copy (the document is shared).
// A default-constructed ISVG, or one whose file did not load, is invalid and draws nothing.

#include <memory>

namespace iplug::igraphics {

class SVGDocument;

class ISVG {
 public:
  ISVG() = default;

  bool IsValid() const { return mDocument != nullptr; }
  // The drawing's own size, in the units it was loaded with; 0 when invalid.
  float W() const { return mW; }
  float H() const { return mH; }

 private:
  friend class IGraphics;
  ISVG(std::shared_ptr<const SVGDocument> document, float w, float h)
      : mDocument(std::move(document)), mW(w), mH(h) {}

  std::shared_ptr<const SVGDocument> mDocument;
  float mW = 0.f;
  float mH = 0.f;
};

}  // namespace iplug::igraphics
