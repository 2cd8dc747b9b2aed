#pragma once

#include <string_view>

#include "core/dialect_store.hpp"
#include "core/store.hpp"

// The UTF-8 interface's edits, straight to the store: names and values go
// in the caller's bytes, checked here once, with no tree between.
namespace corvane::detail {

// Writes the value into the key, adding the key and its section where
// they are missing, in one store write; names are taken as the file reads
// them back (trimmed). Names and value are valid UTF-8. Raises
// errIllegalChars, errValueTooLarge or errWriteFailed, naming the key and
// section as the file spells them, having changed nothing.
void AssignUtf8(ProfileStore& store, const String& path, std::string_view section,
                std::string_view key, std::string_view value);

// Deletes the first line of the key's name from the first section of its
// name: the key's, or a line without '=' of that name, as the platform's
// delete of the name takes it. Answers whether there was such a line.
// Raises errWriteFailed, having changed nothing.
bool RemoveKeyLineUtf8(ProfileStore& store, const String& path, std::string_view section,
                       std::string_view key);

// Deletes the first section of the name with all its lines; false when
// there is none. Raises errWriteFailed, having changed nothing.
bool RemoveSectionUtf8(ProfileStore& store, const String& path, std::string_view section);

// Makes the edit through the dialect store, its names and values checked
// as AssignUtf8 checks them (a blank section is the part before the first
// header, which the dialect may read) and trimmed; dialect_name names the
// dialect in a refusal. Raises errIllegalChars, errValueTooLarge or
// errWriteFailed, having changed nothing.
void EditUtf8(DialectStore& store, const String& path, Dialect dialect, const String& dialect_name,
              DialectEdit edit);

}  // namespace corvane::detail
