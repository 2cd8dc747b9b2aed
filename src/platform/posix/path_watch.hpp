#pragma once

#include <cstdint>
#include <string>

namespace corvane::posix {

// What a look at a watched path found since the marks it was given.
enum class PathChange {
  None,       // no event on any name along the path
  Arrival,    // only files arriving under the last name, as a store's own rename gives
  Any,        // anything else: the file may differ
  Unwatched,  // no watch covers the path now: only the file's status can tell
};

// Watches one path for changes by anyone. The process has one inotify
// instance, shared by every PathWatch of every thread: it watches each
// directory along the path for the name that leads on, through symbolic
// links, so that a change of the file or of any component above it (a
// directory renamed or exchanged, a link swapped) is an event. A directory
// is watched once however many paths lead through it, so descriptors do
// not grow with the files a program keeps open.
//
// The kernel queues an event before the system call that caused it
// returns, so a look that begins after another program's change finished
// reads that change's event, in whichever thread it runs: each look reads
// the instance without blocking, one system call when nothing happened.
//
// Where no watch can be had (no inotify, the descriptors or the user's
// instances or watches used up, a directory that cannot be read), a look
// answers Unwatched and the caller compares the file's status; the watch
// is tried again at a look a second or more later. A forked child starts
// over with an instance of its own: the parent's reads would take its
// events.
class PathWatch {
 public:
  struct Look {
    PathChange change;
    std::uint64_t mark;  // what a later look counts from
  };

  PathWatch() = default;  // watches nothing: every look answers Unwatched
  explicit PathWatch(const std::string& native);
  PathWatch(PathWatch&& other) noexcept;
  PathWatch& operator=(PathWatch&& other) noexcept;
  ~PathWatch();

  // What happened since fresh_at, a mark an earlier look answered (0: the
  // path was never looked at), telling mere arrivals apart since
  // arrivals_from where that is a mark too (0: never). The mark answered is
  // taken once the path's watches are in place, before the caller looks at
  // the file, so that a change while it does counts for the next look.
  Look Check(std::uint64_t fresh_at, std::uint64_t arrivals_from = 0) const;

  // Whether the process has its inotify instance now, taking one if it may.
  static bool Available();

 private:
  struct Entry* entry_ = nullptr;
};

}  // namespace corvane::posix
