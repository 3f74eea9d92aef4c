/*
 * Tests clickable links and text controls, then the opener that starts xdg-open. The control tests
 * send mouse events straight to the graphics context and look for text colours, with a recording
 * opener in place of a real one. The XdgURLOpener tests start a real child process: they point
 * PATH at a temporary folder, holding either a fake xdg-open that reports what it received or
 * nothing at all. PATH belongs to the whole process, so each of them puts it back before ending.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/igraphics/IURLControl.h"
#include "tests/igraphics/GraphicsTestSupport.h"
#include "tests/igraphics/TempFolder.h"

namespace iplug::igraphics::test {
namespace {

// Stores addresses in a vector owned by the test, because the graphics context takes ownership of
// the opener itself. Returning true reports the address as opened.
struct RecordingOpener : URLOpener {
  explicit RecordingOpener(std::vector<std::string>& opened) : mOpened(opened) {}
  bool OpenURL(const std::string& url) override {
    mOpened.push_back(url);
    return true;
  }
  std::vector<std::string>& mOpened;
};

const IColor kMouseOver(255, 0xE9, 0x4C, 0x00);
const IColor kClicked(255, 0, 160, 0);

// Whether some pixel of r has colour c: the inside of a large glyph is fully covered.
bool Shows(IGraphicsLinux& g, const IRECT& r, const IColor& c) {
  // Design units are used directly as pixel positions, so this holds only for a context at scale
  // 1. Right and bottom edges are excluded.
  for (int y = int(r.T); y < int(r.B); ++y)
    for (int x = int(r.L); x < int(r.R); ++x)
      if (const IColor p = g.GetPixel(x, y);
          std::abs(p.R - c.R) <= 2 && std::abs(p.G - c.G) <= 2 && std::abs(p.B - c.B) <= 2)
        return true;
  return false;
}

TEST(Link, AClickOpensTheAddressAndEachStateHasItsColour) {
  TestContext t;
  ASSERT_TRUE(t.g().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  std::vector<std::string> opened;
  t.g().SetURLOpener(std::make_unique<RecordingOpener>(opened));
  t.g().EnableMouseOver(true);
  t.g().AttachPanelBackground(COLOR_WHITE);
  const IRECT r(0, 20, 200, 80);
  t.g().AttachControl(new IURLControl(r, "IIII", "https://example.org/", IText(40.f, COLOR_BLACK),
                                      COLOR_TRANSPARENT, kMouseOver, kClicked));
  t.g().ProcessFrame();
  EXPECT_TRUE(Shows(t.g(), r, COLOR_BLACK));

  t.g().OnMouseOver(100, 50, {});
  t.g().ProcessFrame();
  EXPECT_TRUE(Shows(t.g(), r, kMouseOver));

  t.g().OnMouseDown(100, 50, {});
  t.g().OnMouseUp(100, 50, {});
  // Checked after both press and release, so the test demands exactly one opening per click
  // without fixing which of the two events causes it.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/"}));
  // Moving the pointer away before the next frame makes the colour read below the link's resting
  // one rather than its hover colour.
  t.g().OnMouseOver(100, 95, {});  // away from the link
  t.g().ProcessFrame();
  EXPECT_TRUE(Shows(t.g(), r, kClicked));
  EXPECT_FALSE(Shows(t.g(), r, COLOR_BLACK));
}

TEST(Link, ATextControlDrawsItsTextOverItsBackgroundAndLetsClicksThrough) {
  TestContext t;
  ASSERT_TRUE(t.g().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  int downs = 0;
  auto* under = new TestControl({0, 0, 200, 100});
  under->onMouse = [&](TestControl&, const char* event, float, float) {
    // Adds 1 for a press and 0 for every other event, so releases and drags do not count.
    downs += std::string(event) == "down";
  };
  t.g().AttachControl(under);
  const IRECT r(50, 20, 150, 80);
  t.g().AttachControl(new ITextControl(r, "IIII", IText(40.f, COLOR_BLACK), COLOR_GREEN));
  t.g().ProcessFrame();
  // Two pixels in from the control's corner, away from the letters, so only the background shows.
  EXPECT_TRUE(ColorNear(t.g().GetPixel(52, 22), COLOR_GREEN, 0));
  EXPECT_TRUE(Shows(t.g(), r, COLOR_BLACK));
  // This point lies inside the text control, which is on top, yet the press has to reach the
  // control beneath.
  t.g().OnMouseDown(100, 50, {});
  EXPECT_EQ(downs, 1);
}

TEST(Link, SizedToItsTextTheControlTakesTheTextsBox) {
  TestContext t;
  ASSERT_TRUE(t.g().LoadFont("Roboto-Regular", "Roboto-Regular.ttf"));
  IControl* c =
      t.g().AttachControl(new ITextControl({0, 0, 200, 100}, "Input", DEFAULT_TEXT, COLOR_TRANSPARENT, true));
  // Starts as the same bounds the control was given, since the text is placed within them;
  // MeasureText then replaces it with the text's own box.
  IRECT box(0, 0, 200, 100);
  t.g().MeasureText(DEFAULT_TEXT, "Input", box);
  EXPECT_EQ(c->GetRECT(), box);
  EXPECT_EQ(c->GetTargetRECT(), box);
}

// Puts a fake xdg-open first on PATH that waits for a go-ahead file, then writes its arguments, its
// open descriptors and its blocked signals. It is Perl, not a shell: a shell clears its signal mask
// when it starts, which would hide what the opener inherited.
struct FakeXdgOpen {
  FakeXdgOpen() {
    // The script waits at most 500 * 0.01 = 5 seconds for the go file, so it ends even if a test
    // never writes it. The args file is written last, under a temporary name, and then renamed:
    // once it exists it is complete, and so are fds and sigblk. The folder's path sits inside a
    // single-quoted Perl string and must not contain a quote.
    folder.Write(
        "xdg-open",
        "#!/usr/bin/perl\n"
        "my $dir = '" +
            folder.Path() +
            "';\n"
            "for (my $i = 0; !-e \"$dir/go\" && $i < 500; ++$i) { select(undef, undef, undef, 0.01); }\n"
            "opendir(my $d, '/proc/self/fd');\n"
            "my @fds = grep { !/^\\./ } readdir($d);\n"
            "closedir($d);\n"
            "open(my $f, '>', \"$dir/fds\"); print $f join(\"\\n\", @fds), \"\\n\"; close($f);\n"
            "open(my $s, '<', '/proc/self/status');\n"
            "while (<$s>) {\n"
            "  if (/^SigBlk:\\s*(\\S+)/) { open(my $o, '>', \"$dir/sigblk\"); print $o \"SigBlk: $1\\n\"; "
            "close($o); }\n"
            "}\n"
            "open(my $a, '>', \"$dir/args.tmp\"); print $a scalar(@ARGV), \"\\n\";\n"
            "print $a \"$_\\n\" for @ARGV; close($a);\n"
            "rename(\"$dir/args.tmp\", \"$dir/args\");\n");
    // The file must be executable, or the search along PATH would not run it.
    chmod(folder.Path("xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may become invalid once setenv changes
    // the variable.
    savedPath = path ? path : "";
    setenv("PATH", (folder.Path() + ":" + savedPath).c_str(), 1);
  }
  // Runs before the folder member is destroyed, so PATH no longer names the folder by the time it
  // goes away.
  ~FakeXdgOpen() { setenv("PATH", savedPath.c_str(), 1); }

  // Gives the go-ahead, then polls for up to 1000 * 10 ms = 10 seconds, longer than the script's
  // own wait. On a timeout it returns a message, which makes a comparison with the expected
  // arguments fail readably.
  std::string WaitForArguments() {
    folder.Write("go", "");
    for (int i = 0; i < 1000; ++i) {
      std::ifstream in(folder.Path("args"));
      if (in) {
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "no arguments arrived";
  }

  TempFolder folder;
  std::string savedPath;
};

TEST(Link, XdgOpenGetsTheAddressAsItsOneArgumentWithoutAShellAndNothingWaitsForIt) {
  FakeXdgOpen fake;
  // A shell would split this at the space and the semicolon and run touch, creating the file
  // looked for below. Passed on untouched it is one argument, so the report starts with a count of
  // 1.
  const std::string url = "https://example.org/a b;touch '" + fake.folder.Path("pwned") + "'&$(id)";
  XdgURLOpener opener;
  // The fake waits for the go-ahead written below: had OpenURL waited for it, this would never return.
  EXPECT_TRUE(opener.OpenURL(url));
  EXPECT_EQ(fake.WaitForArguments(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(fake.folder.Path("pwned")));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Link, XdgOpenInheritsNeitherTheHostsOpenDescriptorsNorItsBlockedSignals) {
  FakeXdgOpen fake;
  constexpr int kHostDescriptor = 200;  // high, so no shell uses the number for itself
  // A descriptor made by dup2 has no close-on-exec flag, so it would stay open in the started
  // program unless the opener sees to it.
  ASSERT_EQ(dup2(STDERR_FILENO, kHostDescriptor), kHostDescriptor);
  sigset_t usr1, saved;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  // A blocked signal mask is inherited through both fork and exec, so SIGUSR1 would remain blocked
  // in the child unless it is reset.
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, &saved), 0);
  XdgURLOpener opener;
  const bool started = opener.OpenURL("https://example.org/");
  // The mask and descriptor are restored before the assertion on started, which would leave the
  // function early if it failed.
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  close(kHostDescriptor);
  ASSERT_TRUE(started);
  // Called only to wait: when the arguments have arrived, the other two reports are already
  // complete.
  fake.WaitForArguments();

  std::istringstream fds(ReadFile(fake.folder.Path("fds")));
  for (std::string fd; fds >> fd;) EXPECT_NE(fd, std::to_string(kHostDescriptor));
  const std::string sigblk = ReadFile(fake.folder.Path("sigblk"));  // "SigBlk: <hex mask>"
  ASSERT_NE(sigblk.find(':'), std::string::npos);
  const unsigned long long blocked = std::stoull(sigblk.substr(sigblk.find(':') + 1), nullptr, 16);
  // Signal n is bit n - 1 of the mask. Where SIGUSR1 is 10, that is bit 9, or 0x200.
  EXPECT_EQ(blocked & (1ull << (SIGUSR1 - 1)), 0u);
}

TEST(Link, XdgOpenReportsWhenTheProgramCannotBeStarted) {
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  TempFolder empty;
  setenv("PATH", empty.Path().c_str(), 1);
  XdgURLOpener opener;
  // A missing program has to be reported by OpenURL's own result, even though it does not wait for
  // a program that did start.
  EXPECT_FALSE(opener.OpenURL("https://example.org/"));
  EXPECT_FALSE(opener.OpenURL(""));
  setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace iplug::igraphics::test
