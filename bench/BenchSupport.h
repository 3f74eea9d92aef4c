#pragma once
// What the benchmark cases share: the build tree's resources folder (the fonts and the logo) and a control
// that draws through a function of the case.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"

namespace bench {

// bench/vistrel-bench sits beside resources/ in the build tree.
inline std::string ResourcesFolder() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "resources").string();
}

class SceneControl : public iplug::igraphics::IControl {
 public:
  using DrawFunction = std::function<void(iplug::igraphics::IGraphics&, const iplug::igraphics::IRECT&)>;

  SceneControl(const iplug::igraphics::IRECT& r, DrawFunction draw) : IControl(r), mDraw(std::move(draw)) {}
  void Draw(iplug::igraphics::IGraphics& g) override { mDraw(g, mRECT); }

 private:
  DrawFunction mDraw;
};

}  // namespace bench
