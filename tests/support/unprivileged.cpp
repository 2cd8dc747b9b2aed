/*
 * Forks when the process is root, so that only the child gives up its identity, and brings the
 * body's answer back as the child's exit status.
 */
#include "unprivileged.hpp"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::testing {

int RunUnprivileged(const std::function<int()>& body) {
  constexpr uid_t kNobody = 65534;  // the conventional unprivileged user and group
  constexpr int kCannotRun = 255;
  if (::geteuid() != 0) return body();
  const pid_t child = ::fork();
  if (child == 0) {
    // The groups go before the user, since after setuid the process may no longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(kCannotRun);
    }
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kCannotRun;
  // An exit status holds 8 bits, so answers from the child must fit in 0 to 254 to stay distinct
  // from 255.
  return WEXITSTATUS(status);
}

}  // namespace corvane::testing
