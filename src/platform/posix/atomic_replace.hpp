#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "posix/file_descriptor.hpp"

namespace corvane::posix {

// How a replacement went: error is 0 or the errno of the failing step;
// identity is that of the file now in place.
struct ReplaceOutcome {
  int error = 0;
  FileIdentity identity;
};

// Puts a file holding bytes at target in one atomic step: the bytes go to a
// new file in the same directory, reach the disk, and the new file is
// renamed onto target, so that a reader or a crash sees the old file or
// the new one, never a mix. With existing (target's status), the new file
// gets its permission bits and, where allowed, its owner. Without it, target
// must not exist: EEXIST when something appeared there meanwhile.
ReplaceOutcome ReplaceFile(const std::string& target, std::string_view bytes,
                           const struct stat* existing);

}  // namespace corvane::posix
