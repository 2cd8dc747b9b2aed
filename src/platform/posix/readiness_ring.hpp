#pragma once

#include <liburing.h>

namespace corvane::posix {

// Tells, without a system call, whether a descriptor may have become
// readable: a multishot poll armed on it through io_uring posts a
// completion at each wakeup, and a look is a compare of the completion
// queue's head and tail in memory shared with the kernel. Where io_uring
// cannot be had (an old kernel, a sandbox that forbids it), Arm answers
// false and the caller reads the descriptor at every look instead.
//
// A ring belongs to the process that armed it: after a fork the child must
// Disarm (which leaves the parent's ring alone) and arm one of its own.
class ReadinessRing {
 public:
  ReadinessRing() = default;
  ReadinessRing(const ReadinessRing&) = delete;
  ReadinessRing& operator=(const ReadinessRing&) = delete;
  ~ReadinessRing() { Disarm(); }

  // Arms the poll on fd; answers whether the ring works.
  bool Arm(int fd);
  bool armed() const { return armed_; }
  // Whether fd may have become readable since the last Take (or Arm).
  // Completions the queue had no room for wait in the kernel, and hold back
  // every later one until they are fetched: they count as pending too.
  bool Pending() const {
    return io_uring_cq_ready(&ring_) != 0 || io_uring_cq_has_overflow(&ring_);
  }
  // Takes the completions seen, arming the poll again where it ended.
  // Answers false when the ring failed, which then is disarmed.
  bool Take();
  void Disarm();

 private:
  bool Submit();

  mutable io_uring ring_{};
  int fd_ = -1;
  bool armed_ = false;
};

}  // namespace corvane::posix
