// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frontend/terminal/terminal_restore.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// Runs `body` in a child; its exit status.
template <typename Body>
int in_child(Body body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessGroup, ALeaderOfItsOwnSessionIsOrphanedAJobOfItIsNot) {
  // 1: orphaned, 0: not, 2: the set-up failed.
  const int leader = in_child([] {
    if (::setsid() < 0) return 2;
    return process_group_orphaned() ? 1 : 0;
  });
  EXPECT_EQ(leader, 1) << "a session leader's group: no shell could continue it";
  // A job of that session: a group of its own whose parent (the leader, as a shell would be)
  // is in another group of the same session.
  const int job = in_child([] {
    if (::setsid() < 0) return 2;
    return in_child([] {
      if (::setpgid(0, 0) != 0) return 2;
      return process_group_orphaned() ? 1 : 0;
    });
  });
  EXPECT_EQ(job, 0);
  // The job's own child, in the job's group: its parent's parent decides.
  const int grandchild = in_child([] {
    if (::setsid() < 0) return 2;
    return in_child([] {
      if (::setpgid(0, 0) != 0) return 2;
      return in_child([] { return process_group_orphaned() ? 1 : 0; });
    });
  });
  EXPECT_EQ(grandchild, 0);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
