#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "posix/watch_instance.hpp"

namespace corvane::posix {

// How a watch learns that events are pending: by peeking at a ring the
// kernel fills (no system call while nothing happens), by reading the
// instance (one system call a look), or not at all, leaving the caller to
// compare the file's status.
enum class WatchMechanism { Ring, Read, None };

// Tells whether a file may have changed without walking its path: one
// inotify instance watches the directory of each file (and the directory
// of the file a symbolic link names). A multishot poll on the instance
// (ReadinessRing) tells whether events are pending without a system call;
// only then are they read. Where the ring cannot be had, every check reads
// the pending events without blocking, a single system call when nothing
// happened.
// Any event on the file's name counts: a rename over it, an in-place
// rewrite (even of the same size within one timestamp tick), a delete, a
// create, a touch. Where no watch can be had (no inotify, the limit of
// instances or watches reached), Watch answers false and the caller falls
// back to comparing the file's status; after a fork the child starts over
// with an instance of its own, since the parent's reads would take its
// events. A watch that ends gives its instance back for the next to take
// (watch_instance.hpp), which spares that one the wait a close makes.
//
// One instance serves one thread at a time.
class FileWatch {
 public:
  // Watches by the best of the mechanisms from preferred down.
  explicit FileWatch(WatchMechanism preferred = WatchMechanism::Ring) : preferred_(preferred) {}
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  ~FileWatch();

  // The mechanism in use now (None until the first Watch).
  WatchMechanism mechanism() const;
  // Starts watching native; answers whether it is watched. Events before
  // this call do not count. A file that could not be watched once is not
  // tried again (until Clear), so that its callers pay only their stat.
  bool Watch(const std::string& native);
  // Whether anything happened to a watched file's name since Watch, as far
  // as the last Poll read (true for a file not watched).
  bool Changed(const std::string& native) const;
  // Like Changed, after this instance's own owner replaced the file: the
  // arrival of a file under its name does not count, which the caller
  // checks by the new file's identity; anything else does.
  bool ChangedBesidesArrival(const std::string& native);
  // Reads the pending events; answers a count that changes whenever an
  // event may have changed a watched file, so that a caller who saw the
  // same count after its last check knows, without looking any file up,
  // that nothing changed since.
  std::uint64_t Poll();
  // Stops watching every file.
  void Clear();

 private:
  struct Watched {
    bool changed = false;
    bool changed_besides_arrival = false;
  };
  // One watched directory and the names in it that matter, with the file
  // (as the caller names it) each one stands for.
  struct Directory {
    std::vector<std::pair<std::string, std::string>> names;
  };

  bool Ready();
  void Drain();
  void MarkAll(bool besides_arrival);

  // Stops using the instance: every file counts as changed from then on.
  void Abandon();

  int fd() const { return instance_->fd.get(); }

  WatchMechanism preferred_;
  std::unique_ptr<WatchInstance> instance_;
  std::uint64_t changes_ = 0;  // what Poll answers
  bool unavailable_ = false;
  std::unordered_map<std::string, Watched> files_;
  std::unordered_map<int, Directory> directories_;
  std::unordered_set<std::string> unwatchable_;
};

}  // namespace corvane::posix
