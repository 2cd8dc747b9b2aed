#include "posix/file_watch.hpp"

#include <sys/inotify.h>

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

std::pair<std::string, std::string> DirectoryAndName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

FileWatch::~FileWatch() {
  if (!instance_ || instance_->generation != ProcessGeneration()) return;
  // What is given back watches nothing and has nothing pending.
  Clear();
  if (!instance_) return;  // the last read failed
  if (instance_->ring.armed() && instance_->ring.Pending() && !instance_->ring.Take()) return;
  GiveBackWatchInstance(std::move(instance_));
}

WatchMechanism FileWatch::mechanism() const {
  if (!instance_) return WatchMechanism::None;
  return instance_->ring.armed() ? WatchMechanism::Ring : WatchMechanism::Read;
}

bool FileWatch::Ready() {
  if (instance_ && instance_->generation == ProcessGeneration()) return true;
  if (instance_) {
    // A forked child: the instance and the ring are shared with the parent.
    MarkAll(true);
    instance_.reset();
    directories_.clear();
    unavailable_ = false;
  }
  if (unavailable_ || preferred_ == WatchMechanism::None) return false;
  instance_ = TakeWatchInstance(preferred_ == WatchMechanism::Ring);
  unavailable_ = !instance_;
  return !unavailable_;
}

void FileWatch::Abandon() {
  MarkAll(true);
  instance_.reset();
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
    const int wd = ::inotify_add_watch(fd(), directory.c_str(),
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
  if (instance_->ring.armed()) {
    if (!instance_->ring.Pending()) return changes_;
    instance_->ring.Take();
  }
  Drain();
  return changes_;
}

void FileWatch::Clear() {
  if (instance_ && instance_->generation == ProcessGeneration()) {
    for (const auto& [wd, directory] : directories_) ::inotify_rm_watch(fd(), wd);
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
    const ssize_t size = ::read(fd(), buffer, sizeof buffer);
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
