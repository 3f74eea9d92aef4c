// The demo's pictures as files: colours kept exactly through PNG, blank pictures told from real ones.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tools/vistrel-host/HostError.h"
#include "tools/vistrel-host/WindowPicture.h"

namespace fs = std::filesystem;
using namespace vistrel::host;

namespace {

TEST(WindowPicture, PNGKeepsEveryPixelsColourAndCountsThem) {
  char pattern[] = "/tmp/vistrel-picture-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;

  WindowPixels pixels{5, 3, {}};
  // Three colours repeat over rows of five, so each row starts with a different one: pixel 0 is
  // 0xFF0000, pixel 5 is 0x123456, pixel 10 is 0x00FF80. Swapped rows or exchanged red and blue
  // would therefore show.
  for (int i = 0; i < 15; ++i) pixels.rgb.push_back(i % 3 == 0 ? 0xFF0000 : i % 3 == 1 ? 0x00FF80 : 0x123456);
  writePNG(pixels, dir / "p.png");
  const WindowPixels back = readPNG(dir / "p.png");
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.rgb, pixels.rgb);
  EXPECT_EQ(back.distinctColours(), 3);
  EXPECT_EQ(back.distinctColours(2), 2) << "counting stops at the limit";

  // The extension does not count, only the content. Writing must also report a missing folder and
  // not create it.
  std::ofstream(dir / "text.png") << "not a picture";
  EXPECT_THROW(readPNG(dir / "text.png"), HostError);
  EXPECT_THROW(writePNG(pixels, dir / "no-such-folder" / "p.png"), HostError);
  fs::remove_all(dir);
}

}  // namespace
