#pragma once
// Opens a web address in the user's browser on behalf of IGraphics::OpenURL. The graphics context owns one;
// by default the XdgURLOpener, tests put in their own.

#include <string>

namespace iplug::igraphics {

class URLOpener {
 public:
  virtual ~URLOpener() = default;

  // Starts opening `url` and returns at once; returns whether the opener could be started. [main thread]
  virtual bool OpenURL(const std::string& url) = 0;
};

// Runs `xdg-open` (found on PATH) with the address as its one argument: no shell, so nothing in the
// address is interpreted. The program runs detached; nothing waits for it and no zombie is left.
class XdgURLOpener final : public URLOpener {
 public:
  // [main thread]
  bool OpenURL(const std::string& url) override;
};

}  // namespace iplug::igraphics
