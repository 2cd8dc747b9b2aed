#include "platform/win32/store/win32_profile_store.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "core/errors.hpp"
#include "core/names.hpp"
#include "inifile/text_rules.hpp"
#include "platform/win32/text/ansi_text.hpp"
#include "platform/win32/text/system_message.hpp"
#include "platform/win32/text/wide_text.hpp"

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
constexpr const char16_t* kPlaceholderKey = u"placeholder";
// The source of the error that a read raises (the file object's class).
constexpr const char16_t* kSource = u"Corvane.clsCorvane";

// Asks `call(buffer, size)` until the answer is whole. `cutMargin` is how
// far below the size a cut answer lands: 2 for lists, 1 for a string.
// Unit is char for the ANSI functions, wchar_t for the wide ones.
template <class Unit, class Call>
std::basic_string<Unit> WholeAnswer(DWORD cutMargin, Call call) {
  for (DWORD size = MAX_PROFILE_CHARS;; size *= kBufferGrowth) {
    std::basic_string<Unit> buffer(size, Unit(0));
    const DWORD n = call(buffer.data(), size);
    if (n != size - cutMargin) {
      buffer.resize(std::min(n, size));
      return buffer;
    }
    if (size > kLargestBuffer / kBufferGrowth) throw std::bad_alloc();
  }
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

// How the platform reads and writes a file, told by its first bytes.
enum class Encoding {
  Ansi,       // no byte-order mark (a missing or empty file too): the ANSI code page
  Utf16,      // a UTF-16 byte-order mark, either order: the platform's Unicode file
  Utf8Marked  // the UTF-8 byte-order mark: Wine reads and writes UTF-8, Windows the code page
};

// The encoding the file's first bytes give; Ansi for a file that cannot be
// opened (missing, a directory, locked), which the ANSI functions read as
// before.
Encoding ReadEncoding(const String& fullPath) {
  HANDLE file = CreateFileW(Wide(fullPath), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Encoding::Ansi;
  unsigned char start[3] = {};
  DWORD read = 0;
  const BOOL ok = ReadFile(file, start, sizeof start, &read, nullptr);
  CloseHandle(file);
  if (!ok || read < 2) return Encoding::Ansi;
  if ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF)) {
    return Encoding::Utf16;
  }
  if (read == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
    return Encoding::Utf8Marked;
  }
  return Encoding::Ansi;
}

}  // namespace

// Opening a file to read its first bytes costs a round trip to the system
// (some 250 us under Wine, as much as the profile call itself); its
// attributes cost a few. The first bytes of a path are read again only when
// its size, creation or last write time changed.
class EncodingCache {
 public:
  Encoding Of(const String& fullPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(fullPath), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return Encoding::Ansi;
    }
    const Stamp stamp{data.nFileSizeHigh, data.nFileSizeLow, Ticks(data.ftCreationTime),
                      Ticks(data.ftLastWriteTime)};
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      const auto known = known_.find(fullPath);
      if (known != known_.end() && known->second.stamp == stamp) return known->second.encoding;
    }
    const Encoding encoding = ReadEncoding(fullPath);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (known_.size() >= kLargestCount) known_.clear();
    known_[fullPath] = {stamp, encoding};
    return encoding;
  }

 private:
  // Files whose encodings are kept at once; more start the cache anew.
  static constexpr std::size_t kLargestCount = 64;

  struct Stamp {
    DWORD sizeHigh;
    DWORD sizeLow;
    std::uint64_t created;
    std::uint64_t written;
    bool operator==(const Stamp& other) const {
      return sizeHigh == other.sizeHigh && sizeLow == other.sizeLow && created == other.created &&
             written == other.written;
    }
  };
  struct Known {
    Stamp stamp;
    Encoding encoding;
  };

  static std::uint64_t Ticks(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  }

  std::mutex mutex_;
  std::map<String, Known> known_;
};

namespace {

// Text of the file that its code page cannot give as characters (never the
// case for an answer of the platform's own ANSI functions, which convert
// the file's text to the code page themselves): refused, rather than read
// as a default character.
[[noreturn]] void RaiseUndecodable(const String& path) {
  const std::string digits = std::to_string(GetACP());
  throw AutomationError(errIllegalChars, ErrorKind::FileFailed, kSource,
                        u"The INI file '" + path +
                            u"' holds bytes that are no text of the code page " +
                            String(digits.begin(), digits.end()) + u"; they cannot be read.");
}

String Decoded(std::string_view ansi, const String& path) {
  std::optional<String> text = FromAnsi(ansi);
  if (!text) RaiseUndecodable(path);
  return std::move(*text);
}

// A list answer: entries each ended by a NUL.
template <class Unit, class Convert>
std::vector<String> SplitList(const std::basic_string<Unit>& answer, Convert convert) {
  std::vector<String> entries;
  if (answer.size() < 2) return entries;
  const std::basic_string_view<Unit> all(answer);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find(Unit(0), start);
    if (end == std::string::npos) end = all.size();
    entries.push_back(convert(all.substr(start, end - start)));
    start = end + 1;
  }
  return entries;
}

// The listed name that is the same name as this one, by the rule of
// names.hpp.
const String* Listed(const std::vector<String>& held, const String& name) {
  const auto found = std::find_if(held.begin(), held.end(), [&](const String& listed) {
    return names::SameStoredName<char16_t>(listed, name);
  });
  return found == held.end() ? nullptr : &*found;
}

// The name of the key that a section's line answers to: the parser's rule
// for a key's line, and the whole line, trimmed, for a line without '='.
std::u16string_view NameLineAnswersTo(std::u16string_view line) {
  const auto key = inifile::KeyOfLine(line);
  return key ? key->name : std::u16string_view();
}

bool IsAscii(const String& text) {
  return std::all_of(text.begin(), text.end(), names::IsAscii<char16_t>);
}

// One file as the profile functions address it: its full path, and the
// forms of the functions that carry its text. A UTF-16 file goes through
// the wide forms, every character exactly; a file without a byte-order
// mark through the ANSI forms with the names, values and path in the ANSI
// code page, or through the wide forms where the code page cannot hold the
// path (the platform converts the text to the code page then); a file with
// the UTF-8 mark is read through the wide forms (its text exactly where the
// platform reads it as UTF-8, as Wine does) and written with text the code
// page holds (which is all that Windows, reading it in the code page, can
// keep).
class Profile {
 public:
  // nullopt, with the reason in GetLastError, when the path cannot be resolved.
  static std::optional<Profile> Of(const String& path, EncodingCache& encodings) {
    std::optional<String> full = FullPath(path);
    if (!full) return std::nullopt;
    const Encoding encoding = encodings.Of(*full);
    return Profile(std::move(*full), encoding);
  }

  std::vector<String> SectionNames() const {
    if (CallsWide()) {
      return SplitList(WholeAnswer<wchar_t>(2,
                                            [&](wchar_t* buffer, DWORD size) {
                                              return GetPrivateProfileSectionNamesW(buffer, size,
                                                                                    Wide(path_));
                                            }),
                       FromWideView);
    }
    return SplitList(WholeAnswer<char>(2,
                                       [&](char* buffer, DWORD size) {
                                         return GetPrivateProfileSectionNamesA(buffer, size,
                                                                               ansiPath_->c_str());
                                       }),
                     [&](std::string_view entry) { return Decoded(entry, path_); });
  }

  // The section's lines; nothing where the file cannot hold the name.
  std::optional<std::vector<String>> SectionLines(const String& section) const {
    if (CallsWide()) {
      return SplitList(WholeAnswer<wchar_t>(2,
                                            [&](wchar_t* buffer, DWORD size) {
                                              return GetPrivateProfileSectionW(
                                                  Wide(section), buffer, size, Wide(path_));
                                            }),
                       FromWideView);
    }
    const auto name = ToAnsi(section);
    if (!name) return std::nullopt;
    return SplitList(WholeAnswer<char>(2,
                                       [&](char* buffer, DWORD size) {
                                         return GetPrivateProfileSectionA(name->c_str(), buffer,
                                                                          size, ansiPath_->c_str());
                                       }),
                     [&](std::string_view line) { return Decoded(line, path_); });
  }

  // The platform's answer for the key; empty where it finds nothing.
  String Value(const String& section, const String& key) const {
    if (CallsWide()) {
      const std::wstring value = WholeAnswer<wchar_t>(1, [&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileStringW(Wide(section), Wide(key), L"", buffer, size, Wide(path_));
      });
      return FromWide(value.data(), value.size());
    }
    const auto sectionName = ToAnsi(section);
    const auto keyName = ToAnsi(key);
    if (!sectionName || !keyName) return String();
    const std::string value = WholeAnswer<char>(1, [&](char* buffer, DWORD size) {
      return GetPrivateProfileStringA(sectionName->c_str(), keyName->c_str(), "", buffer, size,
                                      ansiPath_->c_str());
    });
    return Decoded(value, path_);
  }

  // Under the file's own spelling of the section and the key where it
  // holds them in another.
  WriteResult WriteString(const String& givenSection, const String& givenKey,
                          const NullableString& value) const {
    if (!Holds(givenSection) || !Holds(givenKey)) return WriteResult::CannotRepresent();
    if (value && !Holds(*value)) return WriteResult::CannotRepresentValue();
    const String section = SectionSpelling(givenSection);
    const String key = KeySpelling(section, givenKey);
    if (!CallsWide()) {
      const auto text = value ? ToAnsi(*value) : std::optional<std::string>();
      // A value longer than the ANSI function carries goes through the wide
      // one, which converts it to the code page (that holds it, as tested).
      if (!value || text->size() <= kLongestAnsiArgument) {
        return Outcome(WritePrivateProfileStringA(ToAnsi(section)->c_str(), ToAnsi(key)->c_str(),
                                                  text ? text->c_str() : nullptr,
                                                  ansiPath_->c_str()));
      }
    }
    return Outcome(WritePrivateProfileStringW(Wide(section), Wide(key),
                                              value ? Wide(*value) : nullptr, Wide(path_)));
  }

  // Under the file's own spelling of the section where it holds it in
  // another.
  WriteResult WriteSection(const String& givenSection,
                           const std::optional<std::vector<String>>& lines) const {
    if (!Holds(givenSection)) return WriteResult::CannotRepresent();
    const String section = SectionSpelling(givenSection);
    if (!lines) return WriteText(section, nullptr);
    // The section text: each line ended by a NUL, the whole by another.
    String text;
    for (const String& line : *lines) {
      if (!Holds(line)) return WriteResult::CannotRepresent();
      text += line;
      text += u'\0';
    }
    text += u'\0';
    const WriteResult written = WriteText(section, &text);
    if (!written.ok() || !lines->empty()) return written;
    return EnsureSectionListed(section);
  }

 private:
  Profile(String path, Encoding encoding)
      : path_(std::move(path)),
        encoding_(encoding),
        ansiPath_(encoding == Encoding::Ansi ? ToAnsi(path_) : std::nullopt) {}

  static String FromWideView(std::wstring_view text) { return FromWide(text.data(), text.size()); }

  bool CallsWide() const { return encoding_ != Encoding::Ansi || !ansiPath_; }

  // The profile functions fold ASCII letters only under Wine, so a name
  // with other letters is written under the spelling the file holds, lest
  // a second section or key appear. An ASCII name needs no look.
  String SectionSpelling(const String& section) const {
    if (IsAscii(section)) return section;
    const std::vector<String> held = SectionNames();
    const String* listed = Listed(held, section);
    return listed ? *listed : section;
  }

  String KeySpelling(const String& section, const String& key) const {
    if (IsAscii(key)) return key;
    for (const String& line : SectionLines(section).value_or(std::vector<String>())) {
      const std::u16string_view name = NameLineAnswersTo(line);
      if (names::SameStoredName<char16_t>(name, key)) return String(name);
    }
    return key;
  }

  // Whether the file can hold the text: everything in a UTF-16 file, else
  // what the code page represents exactly.
  bool Holds(const String& text) const {
    return encoding_ == Encoding::Utf16 || ToAnsi(text).has_value();
  }

  // text: the lines, each ended by a NUL, and a NUL; null deletes the section.
  WriteResult WriteText(const String& section, const String* text) const {
    if (CallsWide()) {
      return Outcome(
          WritePrivateProfileSectionW(Wide(section), text ? Wide(*text) : nullptr, Wide(path_)));
    }
    const auto name = ToAnsi(section);
    const auto ansi = text ? ToAnsi(*text) : std::optional<std::string>();
    return Outcome(WritePrivateProfileSectionA(name->c_str(), ansi ? ansi->data() : nullptr,
                                               ansiPath_->c_str()));
  }

  // Some kernel32 builds (Wine's) answer success to an empty section text
  // for a section that does not exist, and write nothing. The section is
  // then made by writing a key into it and deleting that key again.
  WriteResult EnsureSectionListed(const String& section) const {
    if (Listed(SectionNames(), section)) return WriteResult::Ok();
    const WriteResult added = WriteString(section, kPlaceholderKey, String());
    if (!added.ok()) return added;
    return WriteString(section, kPlaceholderKey, std::nullopt);
  }

  String path_;
  Encoding encoding_;
  // The path in the code page, for the ANSI functions; none for a file of
  // another encoding, and where the code page cannot represent the path
  // (the wide functions then take it).
  std::optional<std::string> ansiPath_;
};

}  // namespace

Win32ProfileStore::Win32ProfileStore() : encodings_(std::make_unique<EncodingCache>()) {}

Win32ProfileStore::~Win32ProfileStore() = default;

std::vector<String> Win32ProfileStore::SectionNames(const String& path) {
  const auto profile = Profile::Of(path, *encodings_);
  if (!profile) return {};
  return profile->SectionNames();
}

std::vector<String> Win32ProfileStore::KeyNames(const String& path, const String& section) {
  const auto profile = Profile::Of(path, *encodings_);
  if (!profile) return {};
  // The platform lists the section's lines; their key names follow the
  // parser's rule.
  std::vector<String> names;
  for (const String& line : profile->SectionLines(section).value_or(std::vector<String>())) {
    if (const auto key = inifile::KeyNameOfLine(std::u16string_view(line)))
      names.emplace_back(*key);
  }
  return names;
}

NullableString Win32ProfileStore::ReadString(const String& path, const String& section,
                                             const String& key) {
  const auto profile = Profile::Of(path, *encodings_);
  if (!profile) return std::nullopt;
  String value = profile->Value(section, key);
  if (value.empty()) return std::nullopt;
  return value;
}

KeyLookup Win32ProfileStore::LookUp(const String& path, const String& section, const String& key) {
  KeyLookup lookup;
  const auto profile = Profile::Of(path, *encodings_);
  if (!profile) return lookup;
  String value = profile->Value(section, key);
  if (!value.empty()) {
    lookup.value = std::move(value);
    lookup.line_held = true;
    return lookup;
  }
  lookup.unreadable = Unreadable(path);
  if (lookup.unreadable) return lookup;
  // The platform reads a missing key, and a bare line, as it reads an empty
  // one; the section's lines tell them apart by the parser's rule: the
  // key's first line holds an '=' for an empty value.
  const auto lines = profile->SectionLines(String(names::Trim<char16_t>(section)));
  if (!lines) return lookup;
  for (const String& line : *lines) {
    const auto lineKey = inifile::KeyOfLine(std::u16string_view(line));
    if (lineKey && names::SameStoredName<char16_t>(lineKey->name, key)) {
      if (lineKey->has_equals) lookup.value = String();
      lookup.line_held = true;
      break;
    }
  }
  return lookup;
}

FileState Win32ProfileStore::State(const String& path) { return {Unreadable(path)}; }

WriteResult Win32ProfileStore::WriteString(const String& path, const String& section,
                                           const String& key, const NullableString& value) {
  const auto profile = Profile::Of(path, *encodings_);
  if (!profile) return Failed(GetLastError());
  return profile->WriteString(section, key, value);
}

WriteResult Win32ProfileStore::AddSection(const String& path, const String& section) {
  // The platform's functions take no lock: between the test and the write
  // another program may add the section, whose keys the write then empties.
  const auto profile = Profile::Of(path, *encodings_);
  if (!profile) return Failed(GetLastError());
  if (Listed(profile->SectionNames(), section)) {
    return WriteResult::AlreadyHeld();
  }
  return profile->WriteSection(section, std::vector<String>{});
}

WriteResult Win32ProfileStore::WriteSection(const String& path, const String& section,
                                            const std::optional<std::vector<String>>& lines) {
  const auto profile = Profile::Of(path, *encodings_);
  if (!profile) return Failed(GetLastError());
  return profile->WriteSection(section, lines);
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
