#pragma once

#include "core/store.hpp"

namespace corvane::win32 {

// The platform's private-profile functions in their ANSI forms. Text is
// converted to the ANSI code page at this boundary: a write whose section,
// key, value or path the code page cannot represent answers
// WriteResult::CannotRepresent() and writes nothing; a read of such a name
// finds nothing, since an ANSI file cannot hold it. Answers are never cut:
// the receiving buffer grows until the whole answer fits. A path is
// resolved to a full path first, as the file system resolves it, so that a
// name without a directory addresses the file in the current directory. A
// failed write answers the system's words for its code.
class Win32ProfileStore final : public ProfileStore {
 public:
  std::vector<String> SectionNames(const String& path) override;
  std::vector<String> KeyNames(const String& path, const String& section) override;
  NullableString ReadString(const String& path, const String& section, const String& key) override;
  // ReadString, and when that finds nothing, the section's lines to tell an
  // empty key from a missing one, and the file's own open to tell a file
  // that cannot be read.
  KeyLookup LookUp(const String& path, const String& section, const String& key) override;
  // No version (every look counts as a change); a file that cannot be read.
  FileState State(const String& path) override;
  WriteResult WriteString(const String& path, const String& section, const String& key,
                          const NullableString& value) override;
  WriteResult AddSection(const String& path, const String& section) override;
  WriteResult WriteSection(const String& path, const String& section,
                           const std::optional<std::vector<String>>& lines) override;
  // The file's bytes as it holds them, read through the file functions.
  FileBytes Bytes(const String& path) override;
};

}  // namespace corvane::win32
