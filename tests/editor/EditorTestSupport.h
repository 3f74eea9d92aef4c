#pragma once
// Shared by the editor tests: a plug-in made as a host's factory call makes it, whose editor window opens
// through the plug-in layer's editor delegation (its make-graphics and layout functions, then OnUIOpen)
// on an offscreen context. The only thing changed is where the context finds the resources: a test
// program is no bundle, so the build tree's resources folder stands in for Contents/Resources. Menus
// pick the item a test names, links are recorded instead of opened, and pixels are read at design
// coordinates.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/ControlBase.h"
#include "controls/SliderControl.h"
#include "core/VistrelFactory.h"
#include "displays/Oscilloscope.h"
#include "displays/SignalMeter.h"
#include "editor/VistrelEditor.h"
#include "platform/igraphics/IGraphicsLinux.h"
#include "tests/controls/WidgetTestSupport.h"
#include "tests/plugin/PluginFixture.h"

namespace qf::Vistrel::test {

using namespace iplug::igraphics;
using iplug::igraphics::test::ColorNear;
using Oscilloscope = control::Oscilloscope<2>;
using SignalMeter = control::SignalMeter<2>;
using ScrollSlider = control::SliderControl<EDirection::Horizontal>;

inline std::string buildFolder() {
  const char* build = std::getenv("VISTREL_BUILD_DIR");
  return build ? build : ".";
}
inline std::string resourcesFolder() { return buildFolder() + "/resources"; }

// Where the tests leave the screenshots for people to look at.
inline std::string artifactPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(buildFolder()) / "artifacts";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// Answers every menu with the item a test set beforehand (negative: dismissed).
class ChoosingPresenter : public PopupMenuPresenter {
 public:
  int ShowPopupMenu(const IPopupMenu& menu, const IRECT&) override {
    titles.push_back(menu.GetRootTitle());
    return choice;
  }
  int choice = -1;
  std::vector<std::string> titles;
};

class RecordingOpener : public URLOpener {
 public:
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

// The protected parts of the controls that the tests read: the value text and the slider's handle.
struct ValueTextAccess : control::ControlBase {
  using ControlBase::valueString;
};
struct HandleAccess : ScrollSlider {
  using ScrollSlider::handleBounds;
};

inline std::string valueText(IControl* c) {
  return static_cast<control::ControlBase*>(c)->*(&ValueTextAccess::valueString);
}
inline IRECT handleRect(IControl* slider) {
  return static_cast<ScrollSlider*>(slider)->*(&HandleAccess::handleBounds);
}

// The window's controls by position, for the untagged ones the tests operate.
inline constexpr float themeSelectorX = 728.f, themeSelectorY = 376.f;
inline constexpr float scaleSelectorX = 728.f, scaleSelectorY = 408.f;
inline constexpr float logoX = 767.f, logoY = 24.f;

struct EditorWindow {
  explicit EditorWindow(std::string resources = resourcesFolder()) : resources(std::move(resources)) {
    auto make = std::move(plugin->mMakeGraphicsFunc);
    plugin->mMakeGraphicsFunc = [this, make] {
      IGraphics* g = make();
      g->SetResourceFolder(this->resources);
      return g;
    };
  }
  ~EditorWindow() { close(); }

  // Opens the window as a host's view does; the context stays the plug-in's.
  IGraphicsLinux& open() {
    graphics = static_cast<IGraphicsLinux*>(plugin->OpenUI());
    auto presenterOwned = std::make_unique<ChoosingPresenter>();
    auto openerOwned = std::make_unique<RecordingOpener>();
    presenter = presenterOwned.get();
    opener = openerOwned.get();
    graphics->SetPopupMenuPresenter(std::move(presenterOwned));
    graphics->SetURLOpener(std::move(openerOwned));
    return *graphics;
  }
  void close() {
    plugin->CloseUI();
    graphics = nullptr;
    presenter = nullptr;
    opener = nullptr;
  }

  IGraphicsLinux& g() { return *graphics; }
  Settings& settings() { return plugin->settings; }
  IControl* control(ControlTag tag) { return plugin->editor.getControl(static_cast<int>(tag)); }
  Oscilloscope& scope() { return *static_cast<Oscilloscope*>(control(ControlTag::oscilloscope)); }
  SignalMeter& meter() { return *static_cast<SignalMeter*>(control(ControlTag::meter)); }
  std::string text(ControlTag tag) { return valueText(control(tag)); }

  // A frame as the window's timer runs it: first the refresh a reset asked for, then the drawing.
  void frame() {
    plugin->RunPendingUIRefresh();
    graphics->ProcessFrame();
  }

  void click(float x, float y, const IMouseMod& mod = {}) {
    graphics->OnMouseDown(x, y, mod);
    graphics->OnMouseUp(x, y, mod);
  }
  void clickControl(ControlTag tag, const IMouseMod& mod = {}) {
    const IRECT r = control(tag)->GetTargetRECT();
    click(r.MW(), r.MH(), mod);
  }
  // A vertical drag on a knob by dy design units (upwards negative), one event per unit.
  void dragKnob(ControlTag tag, float dy) {
    const IRECT r = control(tag)->GetTargetRECT();
    float y = r.MH();
    graphics->OnMouseDown(r.MW(), y, {});
    const float step = dy < 0.f ? -1.f : 1.f;
    for (float moved = 0.f; moved != dy; moved += step) {
      y += step;
      graphics->OnMouseDrag(r.MW(), y, 0.f, step, {});
    }
    graphics->OnMouseUp(r.MW(), y, {});
  }
  void choose(float x, float y, int item) {
    presenter->choice = item;
    click(x, y);
  }

  // The pixel under the design point (x, y).
  IColor at(float x, float y) const {
    const float s = graphics->GetDrawScale();
    return graphics->GetPixel(static_cast<int>(x * s), static_cast<int>(y * s));
  }

  testhost::PluginPtr plugin = testhost::makePlugin();
  std::string resources;
  IGraphicsLinux* graphics = nullptr;
  ChoosingPresenter* presenter = nullptr;
  RecordingOpener* opener = nullptr;
};

inline IColor role(const design::ColorSet& set, design::ColorRole r) {
  return set[static_cast<std::size_t>(r)];
}

}  // namespace qf::Vistrel::test
