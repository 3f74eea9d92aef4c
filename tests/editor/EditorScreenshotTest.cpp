// Whole-window screenshots for people to look at, written into the build tree's artifacts folder: the
// default window with a signal, each theme, the about box, the largest scale and a frozen view. Each
// test also checks the one thing its picture is about.

#include <gtest/gtest.h>

#include <string>

#include "design/EditorConstants.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/SignalFeed.h"

namespace qf::Vistrel::test {
namespace {

// A second of the test signal, delivered a UI frame's worth at a time with a frame drawn after each.
void play(EditorWindow& w, SignalFeed& feed, int frames = 60) {
  for (int i = 0; i < frames; ++i) {
    feed.push(*w.plugin, 735);
    w.frame();
  }
}

void shoot(EditorWindow& w, const std::string& name) {
  EXPECT_TRUE(w.g().WritePNG(artifactPath(name).c_str())) << name;
}

TEST(EditorScreenshot, DefaultWindowWithASignal) {
  EditorWindow w;
  w.open();
  SignalFeed feed;
  play(w, feed);
  shoot(w, "editor-default.png");
  EXPECT_EQ(w.g().WindowWidth(), 832);
  EXPECT_EQ(w.g().WindowHeight(), 464);
}

TEST(EditorScreenshot, EachTheme) {
  const char* names[] = {"blue", "orange", "green", "pink"};
  for (int theme = 0; theme < 4; ++theme) {
    EditorWindow w;
    w.settings().theme = theme;
    w.open();
    SignalFeed feed;
    play(w, feed);
    shoot(w, std::string("editor-theme-") + names[theme] + ".png");
    EXPECT_TRUE(ColorNear(w.at(1.f, 24.f), role(themes[theme], design::ColorRole::handleFill), 2)) << theme;
  }
}

TEST(EditorScreenshot, AboutBox) {
  EditorWindow w;
  w.open();
  w.frame();
  w.click(logoX, logoY);
  w.frame();
  shoot(w, "editor-about.png");
  EXPECT_TRUE(ColorNear(w.at(200.f, 150.f), COLOR_WHITE, 0));
}

TEST(EditorScreenshot, LargestScale) {
  EditorWindow w;
  w.settings().scale = 5;
  w.open();
  SignalFeed feed;
  play(w, feed);
  shoot(w, "editor-scale-150.png");
  EXPECT_EQ(w.g().WindowWidth(), 1248);
}

TEST(EditorScreenshot, FrozenView) {
  EditorWindow w;
  w.settings().mode = Mode::waveform;
  w.open();
  SignalFeed feed;
  play(w, feed, 240);
  w.clickControl(ControlTag::freezeButton);
  w.click(200.f, 312.f);  // scroll back towards the older history
  w.frame();
  shoot(w, "editor-frozen.png");
  EXPECT_TRUE(w.plugin->freeze.load());
}

}  // namespace
}  // namespace qf::Vistrel::test
