#pragma once
// An X server of the host's own, seen by nobody else: Xvfb started without a shell on a
// display number it picks itself, announced to this process through DISPLAY while it runs, and
// stopped (DISPLAY restored) when the object goes.

#include <sys/types.h>

#include <string>

namespace vistrel::host {

class PrivateXServer {
 public:
  // Starts Xvfb with one screen big enough for the editor at its largest scale and waits until it
  // takes connections; throws HostError when Xvfb is missing or does not come up. [main thread]
  PrivateXServer();
  // Stops the server and waits for it. [main thread]
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // The display name, ":N".
  const std::string& display() const { return name; }

 private:
  pid_t pid = -1;
  std::string name;
  bool hadDisplay = false;
  std::string previousDisplay;
};

}  // namespace vistrel::host
