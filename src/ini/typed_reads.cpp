// IniFile::Get<T>: a value's text read as a bool, a double or an integer.
#include <charconv>
#include <limits>

#include "core/messages.hpp"
#include "core/names.hpp"
#include "core/utf8.hpp"
#include "corvane/ini.hpp"

namespace corvane {

namespace {

// configparser's words, so that a file reads alike from C++ and Python.
constexpr std::string_view kTrueWords[] = {"1", "yes", "true", "on"};
constexpr std::string_view kFalseWords[] = {"0", "no", "false", "off"};

template <std::size_t N>
bool IsOneOf(std::string_view text, const std::string_view (&words)[N]) {
  for (const std::string_view word : words) {
    if (names::EqualsIgnoringCase(text, word)) return true;
  }
  return false;
}

// The whole text as a T; none when it is no T. from_chars reads the C
// locale's form whatever the program's locale, and refuses what does not fit.
template <class T>
std::optional<T> Parsed(std::string_view text) {
  if constexpr (std::same_as<T, bool>) {
    if (IsOneOf(text, kTrueWords)) return true;
    if (IsOneOf(text, kFalseWords)) return false;
    return std::nullopt;
  } else {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
  }
}

// Why the value is no T.
template <class T>
AutomationError NotOfType(const String& key, const String& section, const String& path,
                          const String& value) {
  if constexpr (std::same_as<T, bool>) {
    return messages::NotABoolean(key, section, path, value);
  } else if constexpr (std::same_as<T, double>) {
    return messages::NotANumber(key, section, path, value);
  } else {
    return messages::NotAnInteger(key, section, path, value, std::numeric_limits<T>::min(),
                                  std::numeric_limits<T>::max());
  }
}

}  // namespace

template <IniValue T>
std::optional<T> IniFile::Get(std::string_view section, std::string_view key) const {
  const std::optional<std::string> text = Get(section, key);
  if (!text) return std::nullopt;
  if (std::optional<T> value = Parsed<T>(*text)) return value;
  throw NotOfType<T>(FromUtf8(key), FromUtf8(section), FromUtf8(Path()), FromUtf8(*text));
}

// Every type a typed read gives, built once into the library.
template std::optional<bool> IniFile::Get<bool>(std::string_view, std::string_view) const;
template std::optional<double> IniFile::Get<double>(std::string_view, std::string_view) const;
template std::optional<signed char> IniFile::Get<signed char>(std::string_view,
                                                              std::string_view) const;
template std::optional<unsigned char> IniFile::Get<unsigned char>(std::string_view,
                                                                  std::string_view) const;
template std::optional<short> IniFile::Get<short>(std::string_view, std::string_view) const;
template std::optional<unsigned short> IniFile::Get<unsigned short>(std::string_view,
                                                                    std::string_view) const;
template std::optional<int> IniFile::Get<int>(std::string_view, std::string_view) const;
template std::optional<unsigned> IniFile::Get<unsigned>(std::string_view, std::string_view) const;
template std::optional<long> IniFile::Get<long>(std::string_view, std::string_view) const;
template std::optional<unsigned long> IniFile::Get<unsigned long>(std::string_view,
                                                                  std::string_view) const;
template std::optional<long long> IniFile::Get<long long>(std::string_view, std::string_view) const;
template std::optional<unsigned long long> IniFile::Get<unsigned long long>(std::string_view,
                                                                            std::string_view) const;

}  // namespace corvane
