/*
 * Answers reads and edits of one INI text from a single immutable Document that document_ points
 * to. A read passes that Document to the parser's free functions and returns what they find. An
 * edit has them compute a Change from it, and Take then points document_ at the result, so the
 * next call sees the new text. The path arguments play no part in choosing the text.
 */
#include "inifile/text_store.hpp"

#include "core/platform.hpp"

namespace corvane::inifile {

TextStore::TextStore(std::string bytes)
    : document_(std::make_shared<const Document>(std::move(bytes))) {}

TextStore::TextStore(std::shared_ptr<const Document> document) : document_(std::move(document)) {}

// Wraps the Document without copying or parsing it again. Both halves of the result are the same
// object, so an edit made through one shows in the other.
HeldFile TextStore::HeldOf(std::shared_ptr<const Document> document) {
  auto held = std::make_shared<TextStore>(std::move(document));
  return {held, held};
}

// An edit here replaces document_, so that a copy shares the text as it is now.
std::optional<HeldFile> TextStore::Held(const String&) { return HeldOf(document_); }

std::vector<String> TextStore::SectionNames(const String&) {
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function.
  return inifile::SectionNames(*document_);
}

std::vector<String> TextStore::KeyNames(const String&, const String& section) {
  return inifile::KeyNames(*document_, section);
}

FileState TextStore::LoadTree(const String& path, TreeBuilder& builder) {
  inifile::LoadTree(*document_, builder);
  return State(path);
}

// The same empty state before and after an edit, so comparing two of them does not tell whether
// the text changed.
FileState TextStore::State(const String&) { return {std::nullopt}; }

NullableString TextStore::ReadString(const String&, const String& section, const String& key) {
  return inifile::ReadString(*document_, section, key);
}

KeyLookup TextStore::LookUp(const String&, const String& section, const String& key) {
  return inifile::LookUp(*document_, section, key);
}

KeyLookupUtf8 TextStore::LookUpUtf8(const String&, std::string_view section, std::string_view key) {
  return inifile::LookUpUtf8(*document_, section, key);
}

NamesUtf8 TextStore::SectionNamesUtf8(const String&) {
  return inifile::SectionNamesUtf8(*document_);
}

NamesUtf8 TextStore::KeyNamesUtf8(const String&, std::string_view section) {
  return inifile::KeyNamesUtf8(*document_, section);
}

WriteResult TextStore::WriteString(const String&, const String& section, const String& key,
                                   const NullableString& value) {
  return Take(inifile::WriteString(*document_, section, key, value));
}

WriteResult TextStore::WriteStringUtf8(const String&, std::string_view section,
                                       std::string_view key,
                                       std::optional<std::string_view> value) {
  return Take(inifile::WriteStringUtf8(*document_, section, key, value));
}

WriteResult TextStore::AddSection(const String&, const String& section) {
  return Take(inifile::AddSection(*document_, section));
}

WriteResult TextStore::WriteSection(const String&, const String& section,
                                    const std::optional<std::vector<String>>& lines) {
  return Take(inifile::WriteSection(*document_, section, lines));
}

NamesUtf8 TextStore::SectionsIn(const String&, Dialect dialect) {
  return SectionNamesIn(*document_, dialect);
}

NamesUtf8 TextStore::KeysIn(const String&, Dialect dialect, std::string_view section) {
  return KeyNamesIn(*document_, dialect, section);
}

ValuesUtf8 TextStore::ValuesIn(const String&, Dialect dialect, std::string_view section,
                               std::string_view key) {
  return inifile::ValuesIn(*document_, dialect, section, key);
}

// Goes through Take as the profile writes do, so both kinds of edit build on each other's results.
WriteResult TextStore::EditIn(const String&, Dialect dialect, const DialectEdit& edit) {
  return Take(inifile::EditIn(*document_, dialect, edit));
}

FileBytes TextStore::Bytes(const String&) { return {document_->bytes(), std::nullopt}; }

WriteResult TextStore::Take(Change change) {
  WriteResult answer = AnswerWithoutBytes(change.kind);
  if (change.kind == EditKind::Changed) {
    // Only the pointer moves: a store from HeldOf keeps the former Document alive and goes on
    // reading it. For other kinds document_ stays as it was.
    document_ = std::move(change.document);
    answer.key_added = change.key_added;
  }
  return answer;
}

}  // namespace corvane::inifile

namespace corvane::detail {

std::optional<PlatformServices> MakeTextServices(std::string text) {
  // Checked before the store is built, since its constructor relies on this bound. The count is in
  // bytes, never fewer than the code units, so it holds for UTF-16 too; a text of exactly the
  // limit passes.
  if (text.size() > inifile::kMaxDocumentUnits) return std::nullopt;
  auto store = std::make_shared<inifile::TextStore>(std::move(text));
  // One store fills both places, so profile calls and dialect calls work on the same text.
  return PlatformServices{store, std::make_unique<inifile::TextFileSystem>(), store};
}

}  // namespace corvane::detail
