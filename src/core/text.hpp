#pragma once

#include <optional>
#include <string>

namespace corvane {

// Text as the library holds it: UTF-16, the content of an automation string.
using String = std::u16string;

// Text that may be null. The null string (std::nullopt) is distinct from the
// empty string wherever a value is concerned: assigning null deletes a key.
using NullableString = std::optional<String>;

// Size in characters of every answer the platform's profile functions give,
// and the largest value a key accepts.
inline constexpr std::size_t MAX_PROFILE_CHARS = 32767;

}  // namespace corvane
