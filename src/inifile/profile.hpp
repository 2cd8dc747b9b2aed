#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/store.hpp"
#include "inifile/document.hpp"

// The profile store's operations on one file's content, in the object
// model's text: names and values in UTF-16, the file's own encoding inside
// (UTF-8, or UTF-16 with its byte order mark). Every store over this parser
// (the Linux store, the in-memory one of the tests) answers through these,
// adding only where the bytes come from and go to.
namespace corvane::inifile {

std::vector<String> SectionNames(const Document& document);
std::vector<String> KeyNames(const Document& document, const String& section);
void LoadTree(const Document& document, TreeBuilder& builder);
NullableString ReadString(const Document& document, const String& section, const String& key);
// The key's value as ReadString finds it, empty or not; none when missing
// or bare; and whether a line answers to the key's name.
KeyLookup LookUp(const Document& document, const String& section, const String& key);
// The same with names (valid UTF-8) and value in UTF-8: a UTF-8 file's own
// bytes, which must be valid UTF-8 (else not_utf8).
KeyLookupUtf8 LookUpUtf8(const Document& document, std::string_view section, std::string_view key);
// The first of each section name, and of each key name of the section (a
// valid UTF-8 name, trimmed and not blank), as ProfileStore's listings in
// UTF-8: a UTF-8 file's own bytes, each checked once to be valid UTF-8.
NamesUtf8 SectionNamesUtf8(const Document& document);
NamesUtf8 KeyNamesUtf8(const Document& document, std::string_view section);

// What an edit makes of a file: nothing to do, the file's new bytes, or
// nothing because the file cannot hold what was asked for or already holds
// what was to be added.
struct Change {
  EditKind kind = EditKind::Unchanged;
  std::shared_ptr<const Document> document;  // the file's content after a change
  bool key_added = false;                    // WriteResult's
};

// The change an edit of the document's index makes: its new bytes, or the
// edit's kind where it brings none.
template <class Unit>
Change Applied(const Document& document, const Edit<Unit>& edit);

// What a write answers for a change that brings no new bytes: any kind but
// Changed, whose answer is the store's once it put them in place.
WriteResult AnswerWithoutBytes(EditKind kind);

// As ProfileStore::WriteString, AddSection and WriteSection would change the file.
Change WriteString(const Document& document, const String& section, const String& key,
                   const NullableString& value);
// The same in UTF-8, as ProfileStore::WriteStringUtf8 takes it: names and
// value checked already, and not checked again; a null value deletes.
Change WriteStringUtf8(const Document& document, std::string_view section, std::string_view key,
                       std::optional<std::string_view> value);
Change AddSection(const Document& document, const String& section);
Change WriteSection(const Document& document, const String& section,
                    const std::optional<std::vector<String>>& lines);

}  // namespace corvane::inifile
