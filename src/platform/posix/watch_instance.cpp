#include "posix/watch_instance.hpp"

#include <pthread.h>
#include <sys/inotify.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace corvane::posix {

namespace {

constexpr std::size_t kMaxSpareInstances = 4;  // kept beyond these, an instance is closed

std::atomic<unsigned> forks{0};

// The instances given back, for any thread of the process. A child made by
// fork takes none of its parent's: they share the parent's events.
class SpareInstances {
 public:
  std::unique_ptr<WatchInstance> Take(bool with_ring, unsigned generation) {
    std::vector<std::unique_ptr<WatchInstance>> foreign;
    std::unique_ptr<WatchInstance> taken;
    {
      // A lock some other thread held when this process forked is never
      // given up in the child: no spare is taken there, which costs only time.
      std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
      if (!lock.owns_lock()) return nullptr;
      for (auto spare = spares_.begin(); spare != spares_.end();) {
        if ((*spare)->generation != generation) {
          foreign.push_back(std::move(*spare));
          spare = spares_.erase(spare);
        } else if (!taken && (*spare)->ring.armed() == with_ring) {
          taken = std::move(*spare);
          spare = spares_.erase(spare);
        } else {
          ++spare;
        }
      }
    }
    return taken;  // a parent's instances close here, without the lock
  }

  void GiveBack(std::unique_ptr<WatchInstance> instance) {
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (lock.owns_lock() && spares_.size() < kMaxSpareInstances) {
      spares_.push_back(std::move(instance));
      return;
    }
    lock = {};
    instance.reset();
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<WatchInstance>> spares_;
};

SpareInstances& Spares() {
  // Never destroyed: stores that live in static objects give their
  // instances back during exit, after a static here would be gone.
  static SpareInstances* const spares = new SpareInstances;
  return *spares;
}

}  // namespace

unsigned ProcessGeneration() {
  static const bool registered =
      pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1, std::memory_order_relaxed); }) == 0;
  static_cast<void>(registered);
  return forks.load(std::memory_order_relaxed);
}

std::unique_ptr<WatchInstance> TakeWatchInstance(bool with_ring) {
  const unsigned generation = ProcessGeneration();
  if (std::unique_ptr<WatchInstance> spare = Spares().Take(with_ring, generation)) return spare;
  auto instance = std::make_unique<WatchInstance>();
  instance->fd = FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!instance->fd.valid()) return nullptr;
  instance->generation = generation;
  if (with_ring) instance->ring.Arm(instance->fd.get());
  return instance;
}

void GiveBackWatchInstance(std::unique_ptr<WatchInstance> instance) {
  if (instance->generation != ProcessGeneration()) return;  // a parent's: closed here
  Spares().GiveBack(std::move(instance));
}

}  // namespace corvane::posix
