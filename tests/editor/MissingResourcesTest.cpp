// A bundle whose resources are incomplete still gives a whole, working window: a logo that did not load
// leaves its place blank, texts in a font that did not load are drawn in one that did.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/editor/EditorTestSupport.h"

namespace qf::Vistrel::test {
namespace {

namespace fs = std::filesystem;

// A resources folder holding only the label face: no logo and none of the other three fonts.
struct PartialResources {
  PartialResources() : folder(fs::temp_directory_path() / ("vistrel-partial-" + std::to_string(getpid()))) {
    fs::create_directories(folder);
    fs::copy_file(fs::path(resourcesFolder()) / "Abel-Regular.ttf", folder / "Abel-Regular.ttf",
                  fs::copy_options::overwrite_existing);
  }
  ~PartialResources() { fs::remove_all(folder); }
  fs::path folder;
};

// Pixels of r much darker than anything but text (the title's colour is blueGrey 900).
int darkPixels(EditorWindow& w, const IRECT& r) {
  int n = 0;
  for (int y = static_cast<int>(r.T); y < static_cast<int>(r.B); ++y)
    for (int x = static_cast<int>(r.L); x < static_cast<int>(r.R); ++x) n += w.g().GetPixel(x, y).R < 100;
  return n;
}

TEST(MissingResources, TheWindowIsBuiltAndDrawnWithoutTheLogoAndMostFonts) {
  PartialResources partial;
  EditorWindow w(partial.folder.string());
  IGraphics& g = w.open();
  EXPECT_EQ(g.NControls(), 24);
  w.frame();
  w.g().WritePNG(artifactPath("editor-missing-resources.png").c_str());

  EXPECT_GT(darkPixels(w, {100, 8, 316, 40}), 50) << "the title is drawn in the face that loaded";
  const IRECT logoRect{734, 13, 800, 35};
  EXPECT_EQ(darkPixels(w, logoRect), 0);
  for (float x = logoRect.L; x < logoRect.R; x += 4.f) {
    EXPECT_TRUE(ColorNear(w.at(x, 24.f), COLOR_WHITE, 0)) << "nothing in the logo's place at x " << x;
  }

  w.click(logoX, logoY);  // the blank place still opens the about box
  w.frame();
  EXPECT_GT(darkPixels(w, {300, 70, 532, 88}), 20) << "the version line";
  EXPECT_EQ(darkPixels(w, {371, 173, 461, 203}), 0) << "no second logo either";
}

}  // namespace
}  // namespace qf::Vistrel::test
