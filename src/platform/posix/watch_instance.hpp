#pragma once

#include <memory>

#include "posix/file_descriptor.hpp"
#include "posix/readiness_ring.hpp"

namespace corvane::posix {

// One inotify instance, with the ring that tells when it is readable where
// one was asked for and could be had, and the fork generation of the
// process that made it.
struct WatchInstance {
  FileDescriptor fd;
  ReadinessRing ring;  // declared after fd: its poll goes before the descriptor
  unsigned generation = 0;
};

// Counts forks, so that a child knows which instances are its parent's.
unsigned ProcessGeneration();

// An instance of this process with no watches: one a watch that ended gave
// back, else a new one; null where inotify cannot be had. with_ring: one
// whose ring is armed, where a ring can be had.
std::unique_ptr<WatchInstance> TakeWatchInstance(bool with_ring);

// Keeps an instance whose watches are all removed and whose events are all
// read, for the next TakeWatchInstance. Closing an inotify instance makes
// the closing thread wait for the kernel's grace period (milliseconds of
// wall time), which a program that opens file after file, each with a
// store of its own, would pay at each.
void GiveBackWatchInstance(std::unique_ptr<WatchInstance> instance);

}  // namespace corvane::posix
