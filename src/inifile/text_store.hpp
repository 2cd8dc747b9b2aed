#pragma once

#include <memory>
#include <string>

#include "core/dialect_store.hpp"
#include "core/filesystem.hpp"
#include "core/store.hpp"
#include "inifile/dialect_calls.hpp"
#include "inifile/document.hpp"
#include "inifile/profile.hpp"

namespace corvane::inifile {

// One INI text held in memory, as the store of the one file it stands for:
// every path names it. It answers through profile.hpp as the Linux store
// does, so that an edit here makes the very bytes that store would write
// to a file holding the same text; Bytes gives them.
class TextStore final : public ProfileStore, public DialectStore {
 public:
  // bytes hold no more than kMaxDocumentUnits code units.
  explicit TextStore(std::string bytes);
  // A parse another store holds, which no edit here changes for it.
  explicit TextStore(std::shared_ptr<const Document> document);

  std::vector<String> SectionNames(const String& path) override;
  std::vector<String> KeyNames(const String& path, const String& section) override;
  FileState LoadTree(const String& path, TreeBuilder& builder) override;
  FileState State(const String& path) override;
  NullableString ReadString(const String& path, const String& section, const String& key) override;
  KeyLookup LookUp(const String& path, const String& section, const String& key) override;
  KeyLookupUtf8 LookUpUtf8(const String& path, std::string_view section,
                           std::string_view key) override;
  NamesUtf8 SectionNamesUtf8(const String& path) override;
  NamesUtf8 KeyNamesUtf8(const String& path, std::string_view section) override;
  WriteResult WriteString(const String& path, const String& section, const String& key,
                          const NullableString& value) override;
  WriteResult WriteStringUtf8(const String& path, std::string_view section, std::string_view key,
                              std::optional<std::string_view> value) override;
  WriteResult AddSection(const String& path, const String& section) override;
  WriteResult WriteSection(const String& path, const String& section,
                           const std::optional<std::vector<String>>& lines) override;
  NamesUtf8 SectionsIn(const String& path, Dialect dialect) override;
  NamesUtf8 KeysIn(const String& path, Dialect dialect, std::string_view section) override;
  ValuesUtf8 ValuesIn(const String& path, Dialect dialect, std::string_view section,
                      std::string_view key) override;
  WriteResult EditIn(const String& path, Dialect dialect, const DialectEdit& edit) override;
  FileBytes Bytes(const String& path) override;
  std::optional<HeldFile> Held(const String& path) override;

  // The text as a store of its own, held for a face's reads.
  static HeldFile HeldOf(std::shared_ptr<const Document> document);

 private:
  // Takes the change's bytes, and answers as a store's write.
  WriteResult Take(Change change);

  std::shared_ptr<const Document> document_;
};

// The file system beside a TextStore: the text's one file is there, and no
// other can be created.
class TextFileSystem final : public FileSystem {
 public:
  bool IsFile(const String&) override { return true; }
  bool CreateExclusive(const String&) override { return false; }
  std::optional<String> NotAFile(const String&) override { return std::nullopt; }
};

}  // namespace corvane::inifile
