#pragma once
// The demo a new user runs: a signal played through the plug-in in real-time blocks while its
// editor is open in a window of ours, the output checked against the input bit for bit, and
// pictures of the editor read back from that window in the views a user would visit. Mode, theme
// and scale reach the editor as a host's saved project does, through a state loaded before the
// window opens; freeze, scroll-back and the about box through the mouse.

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace vistrel::host {

struct DemoOptions {
  std::filesystem::path bundle;                // the bundle to load
  std::optional<std::filesystem::path> input;  // a sound file; the built-in signal without one
  std::filesystem::path pictures = "vistrel-demo";
  bool window = false;  // leave the editor open afterwards until the user closes it
};

// Runs the demo, telling the user on `out` what it does; returns whether the verdict is a pass
// (every frame came back bit for bit and every picture shows something). Throws HostError when it
// cannot run: no bundle, a file it cannot play, a folder it cannot write, no X server. [main thread]
bool runDemo(const DemoOptions& options, std::ostream& out);

}  // namespace vistrel::host
