#include "platform/igraphics/URLOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace iplug::igraphics {

bool XdgURLOpener::OpenURL(const std::string& url) {
  if (url.empty()) return false;
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};

  // The grandchild reports a failed exec through this pipe; a successful exec closes it (close-on-exec),
  // so the read below waits only until the program has started, never for the browser.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;

  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // The intermediate child starts the opener and leaves at once, so the opener is reparented and reaped
    // by the system and no zombie is left behind in the host.
    close(report[0]);
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      // The opener must not inherit what the host set up for itself: its blocked signals (the browser
      // would never see them) and its open descriptors (a socket or file held open by a stray process).
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      const unsigned keep = static_cast<unsigned>(report[1]);
      if (keep > 3) close_range(3, keep - 1, 0);
      close_range(keep + 1, ~0U, 0);
      execvp(argv[0], argv);
      const int error = errno;
      [[maybe_unused]] ssize_t n = write(report[1], &error, sizeof error);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }

  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t n;
  while ((n = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

}  // namespace iplug::igraphics
