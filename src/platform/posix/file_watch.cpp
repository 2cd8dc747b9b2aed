#include "posix/file_watch.hpp"

#include <pthread.h>
#include <sys/inotify.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace corvane::posix {

namespace {

// What happens to a name in a watched directory that can change the file it names.
constexpr std::uint32_t kNameEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// What happens to the directory itself; then every name in it may change.
constexpr std::uint32_t kDirectoryEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
// The two events a replacement by rename or link gives its target's name.
constexpr std::uint32_t kArrivalEvents = IN_CREATE | IN_MOVED_TO;
constexpr std::size_t kEventBufferSize = 16 * 1024;  // bytes read from the instance at once

// Counts forks, so that a child knows its inotify instance is its parent's.
std::atomic<unsigned> forks{0};

unsigned ProcessGeneration() {
  static const bool registered =
      pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1, std::memory_order_relaxed); }) == 0;
  static_cast<void>(registered);
  return forks.load(std::memory_order_relaxed);
}

std::pair<std::string, std::string> DirectoryAndName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

WatchMechanism FileWatch::mechanism() const {
  if (!fd_.valid()) return WatchMechanism::None;
  return ring_.armed() ? WatchMechanism::Ring : WatchMechanism::Read;
}

bool FileWatch::Ready() {
  const unsigned generation = ProcessGeneration();
  if (fd_.valid() && generation == generation_) return true;
  if (fd_.valid()) {
    // A forked child: the instance and the ring are shared with the parent.
    MarkAll(true);
    ring_.Disarm();
    fd_ = FileDescriptor();
    directories_.clear();
    unavailable_ = false;
  }
  if (unavailable_ || preferred_ == WatchMechanism::None) return false;
  fd_ = FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  generation_ = generation;
  unavailable_ = !fd_.valid();
  if (!unavailable_ && preferred_ == WatchMechanism::Ring) ring_.Arm(fd_.get());
  return !unavailable_;
}

void FileWatch::Abandon() {
  MarkAll(true);
  ring_.Disarm();
  fd_ = FileDescriptor();
  unavailable_ = true;
  directories_.clear();
}

bool FileWatch::Watch(const std::string& native) {
  if (!Ready() || unwatchable_.contains(native)) return false;
  Drain();
  std::vector<std::string> paths = {native};
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(native.c_str(), nullptr),
                                                             &std::free);
  if (resolved && native != resolved.get()) paths.emplace_back(resolved.get());
  for (const std::string& path : paths) {
    auto [directory, name] = DirectoryAndName(path);
    const int wd = ::inotify_add_watch(fd_.get(), directory.c_str(),
                                       kNameEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    if (wd < 0) {
      files_.erase(native);
      unwatchable_.insert(native);
      return false;
    }
    auto& names = directories_[wd].names;
    bool known = false;
    for (const auto& [watched_name, file] : names) known |= watched_name == name && file == native;
    if (!known) names.emplace_back(std::move(name), native);
  }
  files_[native] = Watched{};
  return true;
}

bool FileWatch::Changed(const std::string& native) const {
  const auto found = files_.find(native);
  return found == files_.end() || found->second.changed;
}

bool FileWatch::ChangedBesidesArrival(const std::string& native) {
  if (!Ready()) return true;
  Drain();
  const auto found = files_.find(native);
  if (found == files_.end() || found->second.changed_besides_arrival) return true;
  found->second.changed = false;
  return false;
}

std::uint64_t FileWatch::Poll() {
  if (!Ready()) return changes_;
  // With the ring, no completion means no event to read.
  if (ring_.armed()) {
    if (!ring_.Pending()) return changes_;
    ring_.Take();
  }
  Drain();
  return changes_;
}

void FileWatch::Clear() {
  if (fd_.valid() && generation_ == ProcessGeneration()) {
    for (const auto& [wd, directory] : directories_) ::inotify_rm_watch(fd_.get(), wd);
    Drain();
  }
  directories_.clear();
  files_.clear();
  unwatchable_.clear();
}

void FileWatch::MarkAll(bool besides_arrival) {
  ++changes_;
  for (auto& [native, watched] : files_) {
    watched.changed = true;
    watched.changed_besides_arrival |= besides_arrival;
  }
}

void FileWatch::Drain() {
  alignas(inotify_event) char buffer[kEventBufferSize];
  for (;;) {
    const ssize_t size = ::read(fd_.get(), buffer, sizeof buffer);
    if (size <= 0) {
      // EAGAIN: nothing pending. Any other failure leaves the instance
      // unreliable: every file counts as changed from then on.
      if (size < 0 && errno == EINTR) continue;
      if (size < 0 && errno != EAGAIN) Abandon();
      return;
    }
    for (ssize_t at = 0; at < size;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        MarkAll(true);
        continue;
      }
      const auto directory = directories_.find(event->wd);
      if (directory == directories_.end()) continue;
      const bool whole_directory = (event->mask & kDirectoryEvents) != 0;
      const bool arrival = (event->mask & kArrivalEvents) != 0;
      for (const auto& [name, native] : directory->second.names) {
        if (!whole_directory && (event->len == 0 || name != event->name)) continue;
        const auto file = files_.find(native);
        if (file == files_.end()) continue;
        ++changes_;
        file->second.changed = true;
        file->second.changed_besides_arrival |= whole_directory || !arrival;
      }
      if (event->mask & IN_IGNORED) directories_.erase(directory);
    }
  }
}

}  // namespace corvane::posix
