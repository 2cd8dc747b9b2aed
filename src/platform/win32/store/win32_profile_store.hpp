#pragma once

#include <memory>

#include "core/store.hpp"

namespace corvane::win32 {

// What the first bytes of each file said, kept while the file's size and
// times stay the same (win32_profile_store.cpp).
class EncodingCache;

// The platform's private-profile functions, in the form that carries the
// file's text: the file's first bytes decide, at every call.
// - A UTF-16 file (a byte-order mark of either order) goes through the wide
//   forms, so every character comes and goes exactly.
// - A file without a byte-order mark (a missing or empty one too) goes
//   through the ANSI forms, with the text converted to the ANSI code page at
//   this boundary: a write whose section, key or value the code page cannot
//   represent answers WriteResult::CannotRepresent() and writes nothing; a
//   read of such a name finds nothing, since the file cannot hold it. Bytes
//   of the file that are no text of the code page are refused with an error
//   (errIllegalChars), never read as a default character. A path that the
//   code page cannot represent takes the wide forms, which convert the text
//   to the code page themselves (and so read such bytes as the platform's
//   default character).
// - A write under a name that the file holds in another spelling (names.hpp
//   takes them for one) goes to the file's own spelling, since Wine's
//   profile functions fold no letter beyond ASCII.
// - A file with the UTF-8 byte-order mark is read through the wide forms (the
//   platform decides how it reads the file: Wine as UTF-8) and written with
//   the code page's test, since Windows reads such a file in the code page.
// The first bytes are read again whenever the file's size or times changed
// (the platform's own copy of a profile keys on its time the same way).
// Answers are never cut: the receiving buffer grows until the whole answer
// fits. A path is resolved to a full path first, as the file system
// resolves it, so that a name without a directory addresses the file in the
// current directory. A failed write answers the system's words for its code.
class Win32ProfileStore final : public ProfileStore {
 public:
  Win32ProfileStore();
  ~Win32ProfileStore() override;
  Win32ProfileStore(const Win32ProfileStore&) = delete;
  Win32ProfileStore& operator=(const Win32ProfileStore&) = delete;

  std::vector<String> SectionNames(const String& path) override;
  std::vector<String> KeyNames(const String& path, const String& section) override;
  NullableString ReadString(const String& path, const String& section, const String& key) override;
  // ReadString, and when that finds nothing, the section's lines to tell an
  // empty key from a missing one, and the file's own open to tell a file
  // that cannot be read.
  KeyLookup LookUp(const String& path, const String& section, const String& key) override;
  // Whether the file can be read.
  FileState State(const String& path) override;
  WriteResult WriteString(const String& path, const String& section, const String& key,
                          const NullableString& value) override;
  WriteResult AddSection(const String& path, const String& section) override;
  WriteResult WriteSection(const String& path, const String& section,
                           const std::optional<std::vector<String>>& lines) override;
  // The file's bytes as it holds them, read through the file functions.
  FileBytes Bytes(const String& path) override;

 private:
  std::unique_ptr<EncodingCache> encodings_;
};

}  // namespace corvane::win32
