#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/posix/file_descriptor.hpp"

namespace corvane::posix {

// How a replacement went: error is 0 or the errno of the failing step;
// start_over tells that another writer got in the way (it created target
// first, or it removed this one's temporary file as stale) and the write
// should begin again from the file as it now is; identity is that of the
// file now in place.
struct ReplaceOutcome {
  int error = 0;
  bool start_over = false;
  FileIdentity identity;
};

// The file a replacement takes the place of: its status, and a descriptor
// open on it.
struct ExistingFile {
  struct stat status;
  int fd;
};

// Puts a file holding bytes at target in one atomic step: the bytes go to a
// new file in the same directory, reach the disk, and the new file takes
// target's name, so that a reader or a crash sees the old file or the new
// one, never a mix.
//
// With existing (target, open), the caller holds target's lock: the new
// file gets target's permission bits, its extended attributes (an SELinux
// context, access control lists, user attributes) and, where allowed, its
// owner, and any temporary file of target's that a killed writer left is
// removed, since no other writer of target can be between making its
// temporary file and renaming it. Without existing, target must not exist
// yet (start_over when something appeared there meanwhile).
//
// The new file has no name until it is complete where the file system can
// make unnamed files; elsewhere, and for the instant between naming and
// renaming it, it is ".<16 hex digits of target's name>.<16 random hex
// digits>~" beside target: a name of fixed length, whatever the length of
// target's.
ReplaceOutcome ReplaceFile(const std::string& target, std::string_view bytes,
                           const ExistingFile* existing);

}  // namespace corvane::posix
