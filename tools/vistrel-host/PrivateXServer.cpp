#include "tools/vistrel-host/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/vistrel-host/HostError.h"

extern char** environ;

namespace vistrel::host {

namespace {

constexpr int kAnnounceFd = 3;  // where Xvfb writes its display number once it listens
constexpr auto kStartTimeout = std::chrono::seconds(10);

struct Pipe {
  int fd[2] = {-1, -1};
  ~Pipe() {
    for (int f : fd)
      if (f >= 0) close(f);
  }
};

struct Spawn {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  Spawn() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~Spawn() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
};

void stopServer(pid_t pid) {
  kill(pid, SIGTERM);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

PrivateXServer::PrivateXServer() {
  Pipe announce;
  if (pipe2(announce.fd, O_CLOEXEC) != 0) throw HostError(std::string("pipe: ") + std::strerror(errno));

  Spawn spawn;
  // The child gets the pipe's write end as fd 3 and no terminal output. dup2 onto another number
  // clears close-on-exec; onto the same number it would not, so there the flag goes beforehand.
  if (announce.fd[1] == kAnnounceFd) fcntl(kAnnounceFd, F_SETFD, 0);
  posix_spawn_file_actions_adddup2(&spawn.actions, announce.fd[1], kAnnounceFd);
  posix_spawn_file_actions_addopen(&spawn.actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&spawn.actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words = {
      "Xvfb", "-displayfd", std::to_string(kAnnounceFd), "-screen", "0", "2560x1440x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // A group of its own: Ctrl-C at the terminal is ours to handle, and we stop the server after it.
  posix_spawnattr_setflags(&spawn.attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&spawn.attributes, 0);
  const int spawned = posix_spawnp(&pid, "Xvfb", &spawn.actions, &spawn.attributes, argv.data(), environ);
  if (spawned != 0) {
    throw HostError(std::string("Xvfb cannot be started (") + std::strerror(spawned) +
                    "); scripts/setup installs it");
  }
  close(announce.fd[1]);
  announce.fd[1] = -1;

  // The number arrives as digits and a newline once the server listens; end of file means it died.
  std::string digits;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{announce.fd[0], POLLIN, 0};
    const int ready = left.count() > 0 ? poll(&readable, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    char c = 0;
    if (ready <= 0 || read(announce.fd[0], &c, 1) != 1) break;
    if (c == '\n') break;
    digits += c;
  }
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    stopServer(pid);
    throw HostError("Xvfb did not start");
  }
  name = ":" + digits;
  if (const char* old = std::getenv("DISPLAY")) {
    hadDisplay = true;
    previousDisplay = old;
  }
  setenv("DISPLAY", name.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
  if (hadDisplay) {
    setenv("DISPLAY", previousDisplay.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  stopServer(pid);
}

}  // namespace vistrel::host
