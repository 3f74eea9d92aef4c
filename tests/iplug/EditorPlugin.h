#pragma once
// The recording plug-in with an editor of test controls: a 200 × 100 window (limits 100 × 50 to
// 400 × 200) on a grey panel, laid out by a function of the test, its openings counted and its
// closing hooked; the build tree's resources folder holds its fonts.

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/igraphics/IGraphicsLinux.h"
#include "tests/iplug/RecordingPlugin.h"

namespace testhost {

inline iplug::Config editorConfig() {
  iplug::Config config = recordingConfig();
  config.plugHasUI = true;
  config.plugWidth = 200;
  config.plugHeight = 100;
  config.plugMinWidth = 100;
  config.plugMinHeight = 50;
  config.plugMaxWidth = 400;
  config.plugMaxHeight = 200;
  return config;
}

class EditorPlugin : public RecordingPlugin {
 public:
  EditorPlugin() : RecordingPlugin(nullptr, editorConfig()) {
    mMakeGraphicsFunc = [this] {
      auto* g = new iplug::igraphics::IGraphicsLinux(*this, 200, 100, 60, 1.f);
      const char* build = std::getenv("VISTREL_BUILD_DIR");
      g->SetResourceFolder(std::string(build ? build : ".") + "/resources");
      return g;
    };
    mLayoutFunc = [this](iplug::igraphics::IGraphics* g) {
      g->AttachPanelBackground(iplug::igraphics::IColor(255, 64, 64, 64));
      if (layout) layout(*g);
    };
  }

  void OnUIOpen() override {
    ++uiOpens;
    if (onUIOpen) onUIOpen(*GetUI());
  }
  void OnUIClose() override {
    RecordingPlugin::OnUIClose();
    if (onUIClose) onUIClose();
  }

  std::function<void(iplug::igraphics::IGraphics&)> layout;
  std::function<void(iplug::igraphics::IGraphics&)> onUIOpen;
  std::function<void()> onUIClose;
  int uiOpens = 0;
};

}  // namespace testhost
