#include "store/win32_profile_store.hpp"

#include <windows.h>

#include <algorithm>
#include <new>
#include <string>

#include "core/names.hpp"
#include "inifile/text_rules.hpp"
#include "text/ansi_text.hpp"
#include "text/system_message.hpp"
#include "text/wide_text.hpp"

namespace corvane::win32 {
namespace {

// Each retry after a cut answer asks with a buffer this many times larger.
constexpr DWORD kBufferGrowth = 4;
// Beyond this many characters an answer is not asked for again.
constexpr DWORD kLargestBuffer = 1u << 30;
// Some kernel32 builds (Wine's) convert an ANSI value through a counted
// string of at most this many characters; a longer value deletes the key
// and reports success. Such values are written through the wide function.
constexpr std::size_t kLongestAnsiArgument = 32766;
// Key written and deleted again to make an empty section exist.
constexpr const char* kPlaceholderKey = "placeholder";

// Asks `call(buffer, size)` until the answer is whole. `cutMargin` is how
// far below the size a cut answer lands: 2 for lists, 1 for a string.
template <class Call>
std::string WholeAnswer(DWORD cutMargin, Call call) {
  for (DWORD size = MAX_PROFILE_CHARS;; size *= kBufferGrowth) {
    std::string buffer(size, '\0');
    const DWORD n = call(buffer.data(), size);
    if (n != size - cutMargin) {
      buffer.resize(std::min(n, size));
      return buffer;
    }
    if (size > kLargestBuffer / kBufferGrowth) throw std::bad_alloc();
  }
}

// A list answer: entries each ended by a NUL.
std::vector<String> SplitList(const std::string& answer) {
  std::vector<String> entries;
  if (answer.size() < 2) return entries;
  std::size_t start = 0;
  while (start < answer.size()) {
    std::size_t end = answer.find('\0', start);
    if (end == std::string::npos) end = answer.size();
    entries.push_back(FromAnsi(std::string_view(answer).substr(start, end - start)));
    start = end + 1;
  }
  return entries;
}

// The path resolved as the file system resolves it (against the current
// directory, or the drive's). The profile functions look a path without a
// directory up in the Windows directory instead, which would put the data
// in another file than the one created and tested. nullopt, with the
// reason in GetLastError, when the path cannot be resolved.
std::optional<String> FullPath(const String& path) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetFullPathNameW(Wide(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0) return std::nullopt;
    // A whole answer leaves out the terminating NUL; a cut one counts it.
    if (n < buffer.size()) return FromWide(buffer.data(), n);
    buffer.resize(n);
  }
}

// The full path in the ANSI code page, for a read; nullopt when it cannot be
// resolved or represented, so that the read finds nothing.
std::optional<std::string> AnsiFullPath(const String& path) {
  const auto full = FullPath(path);
  return full ? ToAnsi(*full) : std::nullopt;
}

WriteResult Failed(DWORD code) { return WriteResult::Error(code, SystemMessage(code)); }

WriteResult Outcome(BOOL written) {
  return written == 1 ? WriteResult::Ok() : Failed(GetLastError());
}

// A file opened for reading, closed with its scope.
class ReadHandle {
 public:
  explicit ReadHandle(const String& full)
      : handle_(CreateFileW(Wide(full), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
        error_(handle_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS) {}
  ~ReadHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  ReadHandle(const ReadHandle&) = delete;
  ReadHandle& operator=(const ReadHandle&) = delete;

  HANDLE get() const { return handle_; }
  // Why it could not be opened; none when it was, or when nothing is there.
  std::optional<StoreFailure> failure() const {
    if (error_ == ERROR_SUCCESS || error_ == ERROR_FILE_NOT_FOUND || error_ == ERROR_PATH_NOT_FOUND)
      return std::nullopt;
    return StoreFailure{error_, SystemMessage(error_)};
  }

 private:
  HANDLE handle_;
  DWORD error_;
};

// Why a file that is there cannot be read: a directory, or a file this
// user may not open (the profile functions read both as empty); none when
// it can be read or nothing is there.
std::optional<StoreFailure> Unreadable(const String& path) {
  const auto full = FullPath(path);
  if (!full) return std::nullopt;
  const DWORD attributes = GetFileAttributesW(Wide(*full));
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return StoreFailure{ERROR_ACCESS_DENIED, u"Is a directory"};
  return ReadHandle(*full).failure();
}

std::vector<String> ListSections(const std::string& file) {
  return SplitList(WholeAnswer(2, [&](char* buffer, DWORD size) {
    return GetPrivateProfileSectionNamesA(buffer, size, file.c_str());
  }));
}

bool Listed(const std::vector<String>& names, const String& name) {
  return std::any_of(names.begin(), names.end(), [&](const String& listed) {
    return CompareStringOrdinal(Wide(listed), static_cast<int>(listed.size()), Wide(name),
                                static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
  });
}

// Some kernel32 builds (Wine's) answer success to an empty section text for
// a section that does not exist, and write nothing. The section is then
// made by writing a key into it and deleting that key again.
WriteResult EnsureSectionListed(const std::string& file, const String& section,
                                const std::string& name) {
  if (Listed(ListSections(file), section)) return WriteResult::Ok();
  const WriteResult added =
      Outcome(WritePrivateProfileStringA(name.c_str(), kPlaceholderKey, "", file.c_str()));
  if (!added.ok()) return added;
  return Outcome(WritePrivateProfileStringA(name.c_str(), kPlaceholderKey, nullptr, file.c_str()));
}

}  // namespace

std::vector<String> Win32ProfileStore::SectionNames(const String& path) {
  const auto file = AnsiFullPath(path);
  if (!file) return {};
  return ListSections(*file);
}

std::vector<String> Win32ProfileStore::KeyNames(const String& path, const String& section) {
  const auto file = AnsiFullPath(path);
  const auto name = ToAnsi(section);
  if (!file || !name) return {};
  // The platform lists the section's lines; their key names follow the
  // parser's rule.
  std::vector<String> names;
  for (const String& line : SplitList(WholeAnswer(2, [&](char*buffer, DWORD size) {
         return GetPrivateProfileSectionA(name->c_str(), buffer, size, file->c_str());
       }))) {
    if (const auto key = inifile::KeyNameOfLine(std::u16string_view(line)))
      names.emplace_back(*key);
  }
  return names;
}

NullableString Win32ProfileStore::ReadString(const String& path, const String& section,
                                             const String& key) {
  const auto file = AnsiFullPath(path);
  const auto sectionName = ToAnsi(section);
  const auto keyName = ToAnsi(key);
  if (!file || !sectionName || !keyName) return std::nullopt;
  const std::string value = WholeAnswer(1, [&](char* buffer, DWORD size) {
    return GetPrivateProfileStringA(sectionName->c_str(), keyName->c_str(), "", buffer, size,
                                    file->c_str());
  });
  if (value.empty()) return std::nullopt;
  return FromAnsi(value);
}

KeyLookup Win32ProfileStore::LookUp(const String& path, const String& section, const String& key) {
  KeyLookup lookup;
  lookup.value = ReadString(path, section, key);
  if (lookup.value) return lookup;
  lookup.unreadable = Unreadable(path);
  // The platform reads a missing key as it reads an empty one; the
  // section's lines tell them apart, by the parser's rule for a key's line.
  const auto file = AnsiFullPath(path);
  const auto name = ToAnsi(String(names::Trim<char16_t>(section)));
  if (lookup.unreadable || !file || !name) return lookup;
  for (const String& line : SplitList(WholeAnswer(2, [&](char*buffer, DWORD size) {
         return GetPrivateProfileSectionA(name->c_str(), buffer, size, file->c_str());
       }))) {
    const auto lineKey = inifile::KeyNameOfLine(std::u16string_view(line));
    const std::u16string_view lineName = lineKey ? *lineKey : names::Trim<char16_t>(line);
    if (names::SameStoredName<char16_t>(lineName, key)) {
      lookup.value = String();
      break;
    }
  }
  return lookup;
}

FileState Win32ProfileStore::State(const String& path) {
  return {kUnknownVersion, Unreadable(path)};
}

WriteResult Win32ProfileStore::WriteString(const String& path, const String& section,
                                           const String& key, const NullableString& value) {
  const auto full = FullPath(path);
  if (!full) return Failed(GetLastError());
  const auto file = ToAnsi(*full);
  const auto sectionName = ToAnsi(section);
  const auto keyName = ToAnsi(key);
  const auto text = value ? ToAnsi(*value) : std::optional<std::string>();
  if (!file || !sectionName || !keyName) return WriteResult::CannotRepresent();
  if (value && !text) return WriteResult::CannotRepresentValue();
  if (text && text->size() > kLongestAnsiArgument) {
    return Outcome(WritePrivateProfileStringW(Wide(section), Wide(key), Wide(*value), Wide(*full)));
  }
  return Outcome(WritePrivateProfileStringA(sectionName->c_str(), keyName->c_str(),
                                            text ? text->c_str() : nullptr, file->c_str()));
}

WriteResult Win32ProfileStore::AddSection(const String& path, const String& section) {
  // The platform's functions take no lock: between the test and the write
  // another program may add the section, whose keys the write then empties.
  const auto file = AnsiFullPath(path);
  if (file && Listed(ListSections(*file), String(names::Trim<char16_t>(section)))) {
    return WriteResult::AlreadyHeld();
  }
  return WriteSection(path, section, std::vector<String>{});
}

WriteResult Win32ProfileStore::WriteSection(const String& path, const String& section,
                                            const std::optional<std::vector<String>>& lines) {
  const auto full = FullPath(path);
  if (!full) return Failed(GetLastError());
  const auto file = ToAnsi(*full);
  const auto name = ToAnsi(section);
  if (!file || !name) return WriteResult::CannotRepresent();
  if (!lines) return Outcome(WritePrivateProfileSectionA(name->c_str(), nullptr, file->c_str()));

  // The section text: each line ended by a NUL, the whole by another.
  std::string text;
  for (const String& line : *lines) {
    const auto ansi = ToAnsi(line);
    if (!ansi) return WriteResult::CannotRepresent();
    text += *ansi;
    text += '\0';
  }
  text += '\0';
  const WriteResult written =
      Outcome(WritePrivateProfileSectionA(name->c_str(), text.data(), file->c_str()));
  if (!written.ok() || !lines->empty()) return written;
  return EnsureSectionListed(*file, section, *name);
}

FileBytes Win32ProfileStore::Bytes(const String& path) {
  FileBytes read{{}, Unreadable(path)};
  const auto full = FullPath(path);
  if (read.unreadable || !full) return read;
  const ReadHandle file(*full);
  if ((read.unreadable = file.failure()) || file.get() == INVALID_HANDLE_VALUE) return read;
  char buffer[1 << 16];
  DWORD got = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
    if (got == 0) return read;
    read.bytes.append(buffer, got);
  }
  const DWORD error = GetLastError();
  return {{}, StoreFailure{error, SystemMessage(error)}};
}

}  // namespace corvane::win32
