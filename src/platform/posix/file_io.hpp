#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/file_descriptor.hpp"

namespace corvane::posix {

// The whole content of an open file from its start; none on a read error.
std::optional<std::string> ReadAll(int fd, std::size_t size_hint);

// Writes all bytes; answers 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes);

}  // namespace corvane::posix
