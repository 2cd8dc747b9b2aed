#include "platform/posix/path_watch.hpp"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/posix/file_descriptor.hpp"

namespace corvane::posix {

// One watched path, shared by the PathWatch objects of every store that
// caches it.
struct Entry {
  std::string native;
  int holders = 0;
  // The (watch, name) pairs that cover the path, one per step of its walk.
  std::vector<std::pair<int, std::string>> links;
  bool walked = false;             // links cover the whole path and are current
  std::uint64_t changed_at = 0;    // the last event that may have changed the file
  std::uint64_t disturbed_at = 0;  // the last one that was more than an arrival
  std::int64_t retry_at = 0;       // when a walk that failed may be tried again
  // The walk's last name, and whether another entry came under it since:
  // only a symbolic link there leads the walk on.
  std::string last;
  bool last_replaced = false;
};

namespace {

// What happens to a name in a watched directory that can change what it leads to.
constexpr std::uint32_t kNameEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// What happens to a watched directory itself: then every name in it may lead elsewhere.
constexpr std::uint32_t kDirectoryEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
// The two events a replacement by rename or link gives its target's name.
constexpr std::uint32_t kArrivalEvents = IN_CREATE | IN_MOVED_TO;
// Events that put another entry under a name, which may lead elsewhere than the walk went.
constexpr std::uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr std::size_t kEventBufferSize = 16 * 1024;  // bytes read from the instance at once
constexpr int kMaxLinks = 40;                     // links followed in one walk, as the kernel does
constexpr std::int64_t kRetryNs = 1'000'000'000;  // between tries of a watch that failed
constexpr std::size_t kMaxIdleWatches = 64;       // directories watched that no path needs now

std::int64_t MonotonicNs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * std::int64_t{1'000'000'000} + now.tv_nsec;
}

std::deque<std::string> ComponentsOf(const std::string& path) {
  std::deque<std::string> components;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    if (slash > at) components.emplace_back(path, at, slash - at);
    at = slash + 1;
  }
  return components;
}

std::string Joined(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string ParentOf(const std::string& directory) {
  const std::size_t slash = directory.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : directory.substr(0, slash);
}

struct Step {
  std::string directory;
  std::string name;
};

// The directories a path leads through and the name it takes in each, the
// links followed as the kernel follows them. A walk stops where a name is
// missing (its directory is watched for it to appear) or is no directory.
std::vector<Step> WalkOf(const std::string& native) {
  std::string directory = "/";
  if (!native.starts_with('/')) {
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd) return {};
    directory = cwd.get();
  }
  std::deque<std::string> components = ComponentsOf(native);
  std::vector<Step> steps;
  for (int links = 0; !components.empty();) {
    std::string name = std::move(components.front());
    components.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      directory = ParentOf(directory);
      continue;
    }
    std::string next = Joined(directory, name);
    steps.push_back({directory, std::move(name)});
    struct stat status {};
    if (::lstat(next.c_str(), &status) != 0) break;
    if (S_ISLNK(status.st_mode)) {
      if (++links > kMaxLinks) break;
      std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
      const ssize_t size = ::readlink(next.c_str(), target.data(), target.size());
      if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) break;
      target.resize(static_cast<std::size_t>(size));
      std::deque<std::string> more = ComponentsOf(target);
      components.insert(components.begin(), more.begin(), more.end());
      if (target.starts_with('/')) directory = "/";
      continue;
    }
    if (!S_ISDIR(status.st_mode)) break;
    directory = std::move(next);
  }
  return steps;
}

// The process's one inotify instance and every path it watches, for all
// threads: a mutex guards it all, and a look holds it while it reads.
class Registry {
 public:
  Registry() {
    // The mutex is held across fork, so that the child finds the state whole.
    ::pthread_atfork([] { Get().mutex_.lock(); }, [] { Get().mutex_.unlock(); },
                     [] {
                       Get().StartOverInChild();
                       Get().mutex_.unlock();
                     });
  }

  static Registry& Get() {
    // Never destroyed: stores in static objects let go of their paths during
    // exit, after a static here would be gone.
    static Registry* const registry = new Registry;
    return *registry;
  }

  Entry* Hold(const std::string& native) {
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[native];
    if (entry.holders++ == 0) entry.native = native;
    return &entry;
  }

  void Release(Entry* entry) {
    const std::lock_guard lock(mutex_);
    if (--entry->holders > 0) return;
    Unlink(*entry);
    entries_.erase(entry->native);
  }

  PathWatch::Look Check(Entry& entry, std::uint64_t fresh_at, std::uint64_t arrivals_from) {
    const std::lock_guard lock(mutex_);
    // An event since fresh_at counts even where no watch covers the path now.
    if (!Ready()) return {Unwatched(entry, fresh_at), sequence_};
    Drain();
    const bool eventful = entry.changed_at > fresh_at;
    if (entry.walked && entry.last_replaced) {
      // A file arriving under the last name, as each replacement by rename
      // gives, keeps the walk; a link there leads it on.
      entry.last_replaced = false;
      struct stat status {};
      if (::lstat(entry.last.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        entry.walked = false;
      }
    }
    if (!entry.walked) {
      // A path watched until now keeps its old watches until the new ones
      // are in place; one that was not waits its turn to try again.
      const bool was_watched = !entry.links.empty();
      if (was_watched || MonotonicNs() >= entry.retry_at) Walk(entry);
      if (!entry.walked) return {Unwatched(entry, fresh_at), sequence_};
      if (!was_watched) {
        // Watched only from now on: an earlier change can only be read. The
        // mark tells every other holder of the path so too.
        Mark(entry, true, false);
        return {PathChange::Any, sequence_};
      }
    }
    if (!eventful) return {PathChange::None, sequence_};
    if (arrivals_from != 0 && entry.disturbed_at <= arrivals_from) {
      return {PathChange::Arrival, sequence_};
    }
    return {PathChange::Any, sequence_};
  }

  bool Available() {
    const std::lock_guard lock(mutex_);
    return Ready();
  }

 private:
  // What a look at a path no watch covers answers: a change where an event
  // came before the watch was lost, else only the file's status can tell.
  static PathChange Unwatched(const Entry& entry, std::uint64_t fresh_at) {
    return entry.changed_at > fresh_at ? PathChange::Any : PathChange::Unwatched;
  }

  struct Link {
    Entry* entry;
    bool last;  // the path's last step: the file's own name
  };
  // Events name every entry of a directory, most of them (a writer's
  // temporary files) watched by no path: looked up as they come, unmade.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>()(name);
    }
  };
  struct Directory {
    std::unordered_multimap<std::string, Link, NameHash, std::equal_to<>> names;
    // A bit for each length of a name entered (modulo 64), never cleared:
    // most events name an entry of another length, told without a hash.
    std::uint64_t lengths = 0;

    void Enter(const std::string& name, Link link) {
      names.emplace(name, link);
      lengths |= LengthBit(name);
    }
    bool MayHold(std::string_view name) const { return (lengths & LengthBit(name)) != 0; }
    static std::uint64_t LengthBit(std::string_view name) {
      return std::uint64_t{1} << (name.size() % 64);
    }
  };

  // Whether the instance is open, opening it where it is time to try.
  bool Ready() {
    if (instance_.valid()) return true;
    const std::int64_t now = MonotonicNs();
    if (now < retry_at_) return false;
    instance_ = FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!instance_.valid()) retry_at_ = now + kRetryNs;
    return instance_.valid();
  }

  // Watches every step of the entry's path, anew; answers through walked.
  void Walk(Entry& entry) {
    std::vector<std::pair<int, std::string>> old = std::move(entry.links);
    entry.links.clear();
    entry.walked = false;
    const std::vector<Step> steps = WalkOf(entry.native);
    bool complete = !steps.empty();
    for (std::size_t i = 0; complete && i < steps.size(); ++i) {
      const int wd = ::inotify_add_watch(instance_.get(), steps[i].directory.c_str(),
                                         kNameEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
      if (wd < 0) {
        complete = false;
        break;
      }
      directories_[wd].Enter(steps[i].name, Link{&entry, i + 1 == steps.size()});
      entry.links.emplace_back(wd, steps[i].name);
    }
    // The new links are in place before the old ones go, so that a directory
    // on both walks keeps its watch.
    Unlink(old, entry);
    if (complete) {
      entry.walked = true;
      entry.last = Joined(steps.back().directory, steps.back().name);
      entry.last_replaced = false;
    } else {
      Unlink(entry);
      entry.retry_at = MonotonicNs() + kRetryNs;
    }
  }

  void Unlink(Entry& entry) {
    Unlink(entry.links, entry);
    entry.links.clear();
    entry.walked = false;
  }

  void Unlink(const std::vector<std::pair<int, std::string>>& links, const Entry& entry) {
    for (const auto& [wd, name] : links) {
      const auto directory = directories_.find(wd);
      if (directory == directories_.end()) continue;  // the kernel dropped it
      auto& names = directory->second.names;
      const auto [from, to] = names.equal_range(name);
      for (auto link = from; link != to; ++link) {
        if (link->second.entry == &entry) {
          names.erase(link);
          break;
        }
      }
      if (names.empty()) Idle(wd);
    }
  }

  // A directory no path leads through any more keeps its watch a while:
  // the kernel marks every cached entry of a directory when a watch of it
  // comes, milliseconds for a busy one such as /tmp, and the next path
  // there (a program opening file after file in one directory) then takes
  // the same watch again at once. The oldest idle ones beyond a bound go.
  void Idle(int wd) {
    idle_.push_back(wd);
    while (idle_.size() > kMaxIdleWatches) {
      const int oldest = idle_.front();
      idle_.pop_front();
      const auto directory = directories_.find(oldest);
      if (directory == directories_.end() || !directory->second.names.empty()) continue;
      // Idle again since: it goes when that turn comes.
      if (std::find(idle_.begin(), idle_.end(), oldest) != idle_.end()) continue;
      ::inotify_rm_watch(instance_.get(), oldest);
      directories_.erase(directory);
    }
  }

  void Mark(Entry& entry, bool disturbed, bool walk_again, bool last_replaced = false) {
    entry.changed_at = ++sequence_;
    if (disturbed) entry.disturbed_at = sequence_;
    if (walk_again) entry.walked = false;
    entry.last_replaced |= last_replaced;
  }

  void MarkAll() {
    for (auto& [native, entry] : entries_) Mark(entry, true, true);
  }

  // Reads every pending event without blocking.
  void Drain() {
    for (;;) {
      const ssize_t size = ::read(instance_.get(), events_, sizeof events_);
      if (size > 0) {
        TakeAll(static_cast<std::size_t>(size));
        continue;
      }
      if (size < 0 && errno == EINTR) continue;
      if (size < 0 && errno == EAGAIN) return;
      // The instance cannot be trusted any more: start over without it.
      Abandon();
      return;
    }
  }

  // Takes the events a read put in events_; a call of its own, so that a
  // look that finds none saves and restores no more than it needs.
  [[gnu::noinline]] void TakeAll(std::size_t size) {
    for (std::size_t at = 0; at < size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events_ + at);
      at += sizeof(inotify_event) + event->len;
      Take(*event);
    }
  }

  void Take(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
      MarkAll();
      return;
    }
    const auto directory = directories_.find(event.wd);
    if (directory == directories_.end()) return;
    auto& names = directory->second.names;
    if (event.mask & kDirectoryEvents) {
      for (auto& [name, link] : names) Mark(*link.entry, true, true);
      // An ignored watch is gone from the kernel; the entries walk again.
      if (event.mask & IN_IGNORED) directories_.erase(directory);
      return;
    }
    if (event.len == 0) return;
    const std::string_view name(event.name);
    if (!directory->second.MayHold(name)) return;
    const auto [from, to] = names.equal_range(name);
    for (auto link = from; link != to; ++link) {
      const bool arrival = link->second.last && (event.mask & kArrivalEvents) != 0;
      const bool replaced = link->second.last && (event.mask & kEntryEvents) != 0;
      Mark(*link->second.entry, !arrival, !link->second.last, replaced);
    }
  }

  void Abandon() {
    MarkAll();
    for (auto& [native, entry] : entries_) entry.links.clear();
    directories_.clear();
    idle_.clear();
    instance_ = FileDescriptor();
    retry_at_ = MonotonicNs() + kRetryNs;
  }

  // In a forked child: the instance is the parent's, whose events a read
  // here would take; the child takes one of its own at its next look.
  void StartOverInChild() {
    MarkAll();
    for (auto& [native, entry] : entries_) {
      entry.links.clear();
      entry.retry_at = 0;
    }
    directories_.clear();
    idle_.clear();
    instance_ = FileDescriptor();
    retry_at_ = 0;
  }

  std::mutex mutex_;
  FileDescriptor instance_;
  std::int64_t retry_at_ = 0;   // when an instance that could not be had may be tried again
  std::uint64_t sequence_ = 1;  // counts events; marks are its values
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<int, Directory> directories_;
  std::deque<int> idle_;  // watches of directories no path needs, oldest first
  alignas(inotify_event) char events_[kEventBufferSize];  // what Drain reads, under the mutex
};

}  // namespace

PathWatch::PathWatch(const std::string& native) : entry_(Registry::Get().Hold(native)) {}

PathWatch::PathWatch(PathWatch&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}

PathWatch& PathWatch::operator=(PathWatch&& other) noexcept {
  std::swap(entry_, other.entry_);
  return *this;
}

PathWatch::~PathWatch() {
  if (entry_) Registry::Get().Release(entry_);
}

PathWatch::Look PathWatch::Check(std::uint64_t fresh_at, std::uint64_t arrivals_from) const {
  if (!entry_) return {PathChange::Unwatched, 0};
  return Registry::Get().Check(*entry_, fresh_at, arrivals_from);
}

bool PathWatch::Available() { return Registry::Get().Available(); }

}  // namespace corvane::posix
