#include "corvane/errors.hpp"
#include "entry/utf8.hpp"

namespace corvane {

namespace {

// The description as valid UTF-8 for what(). A name may hold what UTF-8
// cannot (an unpaired surrogate of a UTF-16 file, a byte of a file that is
// not UTF-8); only here, for showing, such a unit becomes U+FFFD.
std::string Shown(String description) {
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char16_t unit = description[i];
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < description.size() &&
                      description[i + 1] >= 0xDC00 && description[i + 1] <= 0xDFFF;
    if (pair) {
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      description[i] = u'\uFFFD';
    }
  }
  return ToUtf8(description).value_or(std::string());
}

}  // namespace

Error::Error(std::uint32_t number, String source, String description)
    : std::runtime_error(Shown(description)),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

}  // namespace corvane
