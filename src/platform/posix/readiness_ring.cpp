#include "posix/readiness_ring.hpp"

#include <poll.h>

namespace corvane::posix {

namespace {

// Room for the one poll and the completions it posts between two looks;
// more than fit just end the poll, which Take arms again.
constexpr unsigned kRingEntries = 4;

}  // namespace

bool ReadinessRing::Arm(int fd) {
  Disarm();
  if (io_uring_queue_init(kRingEntries, &ring_, 0) != 0) return false;
  fd_ = fd;
  armed_ = true;
  if (!Submit()) Disarm();
  return armed_;
}

bool ReadinessRing::Submit() {
  io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
  if (sqe == nullptr) return false;
  io_uring_prep_poll_multishot(sqe, fd_, POLLIN);
  return io_uring_submit(&ring_) == 1;
}

bool ReadinessRing::Take() {
  if (io_uring_cq_has_overflow(&ring_)) io_uring_get_events(&ring_);
  bool ended = false;
  io_uring_cqe* cqe = nullptr;
  unsigned seen = 0;
  unsigned head = 0;
  io_uring_for_each_cqe(&ring_, head, cqe) {
    ++seen;
    // A poll the kernel cannot keep (a kernel without multishot polls)
    // answers an error: the ring is of no use then.
    if (cqe->res < 0) {
      io_uring_cq_advance(&ring_, seen);
      Disarm();
      return false;
    }
    if (!(cqe->flags & IORING_CQE_F_MORE)) ended = true;
  }
  io_uring_cq_advance(&ring_, seen);
  if (ended && !Submit()) {
    Disarm();
    return false;
  }
  return true;
}

void ReadinessRing::Disarm() {
  if (!armed_) return;
  io_uring_queue_exit(&ring_);
  ring_ = io_uring{};
  fd_ = -1;
  armed_ = false;
}

}  // namespace corvane::posix
