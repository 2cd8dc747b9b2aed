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
// name without a directory addresses the file in the current directory.
class Win32ProfileStore final : public ProfileStore {
 public:
  std::vector<String> SectionNames(const String& path) override;
  std::vector<String> KeyNames(const String& path, const String& section) override;
  NullableString ReadString(const String& path, const String& section, const String& key) override;
  WriteResult WriteString(const String& path, const String& section, const String& key,
                          const NullableString& value) override;
  WriteResult AddSection(const String& path, const String& section) override;
  WriteResult WriteSection(const String& path, const String& section,
                           const std::optional<std::vector<String>>& lines) override;
};

}  // namespace corvane::win32
