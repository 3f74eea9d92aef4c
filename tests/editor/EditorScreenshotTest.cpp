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

// `seconds` of the test signal in ten parts, a frame drawn after each: the displays see the same
// frames as at sixty frames a second, in fewer and larger drains.
void play(EditorWindow& w, SignalFeed& feed, double seconds = 1.0) {
  for (int i = 0; i < 10; ++i) {
    feed.push(*w.plugin, static_cast<int>(SignalFeed::rate * seconds / 10.0));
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
  play(w, feed, 4.0);
  w.clickControl(ControlTag::freezeButton);
  w.click(200.f, 312.f);  // scroll back towards the older history
  w.frame();
  shoot(w, "editor-frozen.png");
  EXPECT_TRUE(w.plugin->freeze.load());
}

}  // namespace
}  // namespace qf::Vistrel::test
