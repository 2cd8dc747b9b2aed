#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.hpp"

namespace corvane {

// Why a store could not read or write a file: the Windows error code, and
// the operating system's own words for it ("Permission denied") where the
// store has them.
struct StoreFailure {
  std::uint32_t code = 0;
  String reason;
};

// What a look at a file found.
struct FileState {
  // Why a file that is there could not be read; none when it could, and
  // when nothing is there (a missing file reads as empty).
  std::optional<StoreFailure> unreadable;
};

// What a read of one key found, from one look at the file.
struct KeyLookup {
  // The value of the key's first line, trimmed and unquoted, empty for a
  // key line without a value; none when the file, the section or the key
  // is missing, and when that line has no '=' (a bare line: no key).
  NullableString value;
  std::optional<StoreFailure> unreadable;  // as FileState's
  // Whether a line answers to the name, a bare one too: what a delete of
  // the name removes.
  bool line_held = false;
};

// The same in UTF-8, as the UTF-8 interface reads a key.
struct KeyLookupUtf8 {
  // The value as KeyLookup's, in valid UTF-8; none when missing, and none
  // with not_utf8 set where UTF-8 cannot give it unchanged (bytes of the
  // file that are not UTF-8, an unpaired surrogate of a UTF-16 file).
  std::optional<std::string> value;
  bool not_utf8 = false;
  std::optional<StoreFailure> unreadable;  // as FileState's
  bool line_held = false;                  // as KeyLookup's
};

// Names listed in UTF-8, as the UTF-8 interface lists them: the first of
// each name (case ignored) in file order, as the tree would hold them.
struct NamesUtf8 {
  std::vector<std::string> names;
  // A name UTF-8 cannot give unchanged, as the tree would hold it; names
  // are then left out.
  std::optional<String> not_utf8;
  // For a listing of keys: whether the section is there, keys or none.
  bool section_held = false;
  std::optional<StoreFailure> unreadable;  // as FileState's
};

// What a read of a whole file found: its bytes (none for a missing file),
// and why a file that is there could not be read.
struct FileBytes {
  std::string bytes;
  std::optional<StoreFailure> unreadable;
};

// Answer of a store write.
struct WriteResult {
  enum class Status {
    Written,
    Failed,           // code holds the Windows error code (what GetLastError gives)
    Unrepresentable,  // a name or value the file cannot hold as given
    Held,             // what was to be added is there already; nothing was written
  };
  Status status = Status::Written;
  StoreFailure failure;                // for Failed
  bool value_unrepresentable = false;  // for Unrepresentable: the value, not a name
  // For a write of a key's value: the file held no key of the name before
  // (no line, or a bare line without '='), so that a listing shows it now.
  bool key_added = false;

  static WriteResult Ok() { return {}; }
  static WriteResult Error(std::uint32_t code, String reason = {}) {
    return {Status::Failed, {code, std::move(reason)}};
  }
  static WriteResult CannotRepresent() { return {Status::Unrepresentable, {}}; }
  static WriteResult CannotRepresentValue() {
    WriteResult result = CannotRepresent();
    result.value_unrepresentable = true;
    return result;
  }
  static WriteResult AlreadyHeld() { return {Status::Held, {}}; }
  bool ok() const { return status == Status::Written; }
};

class DialectStore;
class ProfileStore;

// One version of a file held in memory, answering every read as the store
// it came from would have then, without looking at the file again.
struct HeldFile {
  std::shared_ptr<ProfileStore> profile;
  std::shared_ptr<DialectStore> dialects;  // the named dialects' reads of it
};

// What a load of a whole file is told, in file order.
class TreeBuilder {
 public:
  // How many sections at most follow, told first, so that room for them is
  // taken once.
  virtual void Expect(std::size_t sections) = 0;
  // The first section of a name (ASCII case ignored), with its key names,
  // which live only for the call; a section repeated further down the file
  // is not told again.
  virtual void Section(String name, const std::vector<std::u16string_view>& keys) = 0;

 protected:
  ~TreeBuilder() = default;
};

// What the object model needs of a profile store: the operations of the
// platform's private-profile functions, without their buffer protocol.
// Every call takes the file's path; no name given here is ever null.
// Reads never fail: a missing file, section or key reads as nothing, and
// so does a file that cannot be read, which only LoadTree, State and
// LookUp tell.
class ProfileStore {
 public:
  virtual ~ProfileStore() = default;

  // Names of the file's sections in file order, repeats included; the
  // nameless section before the first header is not listed.
  virtual std::vector<String> SectionNames(const String& path) = 0;

  // Names of the key lines of the first section of exactly that name
  // (case-insensitive, not trimmed): each line's text before its first '=',
  // trimmed; lines without '=' and comments left out; in file order,
  // repeats included; never cut.
  virtual std::vector<String> KeyNames(const String& path, const String& section) = 0;

  // Tells builder the first section of each name in file order, each with
  // the names KeyNames gives for it. This one asks SectionNames, then
  // KeyNames for each first of a name; a store that can answer
  // from one look at the file overrides it, so that the whole tree comes
  // from one state of the file. Answers that state.
  virtual FileState LoadTree(const String& path, TreeBuilder& builder);

  // The file's state now, at no more cost than a read. This one knows no
  // failure.
  virtual FileState State(const String& path);

  // The value of the key's first line (section and key names trimmed),
  // trimmed and unquoted; nullopt when it is empty, when that line holds no
  // '=', or when key, section or file are missing.
  virtual NullableString ReadString(const String& path, const String& section,
                                    const String& key) = 0;

  // The key as ReadString finds it, telling an empty value from a missing
  // key, and a file that could not be read; and whether a line of the name
  // is there for a delete.
  virtual KeyLookup LookUp(const String& path, const String& section, const String& key) = 0;

  // The same with names (valid UTF-8) and value in UTF-8. This one asks
  // LookUp; a store that holds UTF-8 text overrides it, so that neither the
  // names nor the value go through UTF-16.
  virtual KeyLookupUtf8 LookUpUtf8(const String& path, std::string_view section,
                                   std::string_view key);

  // The first of each section name, and the first of each key name of the
  // first section of a name (trimmed, any case; section a valid UTF-8 name
  // that is not blank), in UTF-8. These ask SectionNames and KeyNames; a
  // store that holds UTF-8 text overrides them, so that no name goes
  // through UTF-16.
  virtual NamesUtf8 SectionNamesUtf8(const String& path);
  virtual NamesUtf8 KeyNamesUtf8(const String& path, std::string_view section);

  // Sets the key's value, creating key, section and file as needed;
  // a null value deletes the key's line. A blank section name, which would
  // name the lines before the first header, is never written.
  virtual WriteResult WriteString(const String& path, const String& section, const String& key,
                                  const NullableString& value) = 0;

  // The same with names and value in UTF-8 (valid): the names trimmed, and
  // a file can hold them (core/holdable.hpp); the value as the line is to
  // hold it, or null to delete the key's line. This one converts them once
  // and asks WriteString, having asked LookUp whether the key is there; a
  // store that holds UTF-8 text overrides it, so that neither the names nor
  // the value go through UTF-16.
  virtual WriteResult WriteStringUtf8(const String& path, std::string_view section,
                                      std::string_view key, std::optional<std::string_view> value);

  // Adds the section without keys where the file holds no section of that
  // name (trimmed, any case); answers AlreadyHeld, writing nothing, where it
  // does. A store that locks the file tests and adds under the one lock, so
  // that two programs adding one section never empty each other's.
  virtual WriteResult AddSection(const String& path, const String& section) = 0;

  // Replaces the section's lines (creating the section when missing);
  // nullopt deletes the section with all its lines.
  virtual WriteResult WriteSection(const String& path, const String& section,
                                   const std::optional<std::vector<String>>& lines) = 0;

  // The file's bytes now, whole, as the store reads them: the text a copy
  // of the file is made from.
  virtual FileBytes Bytes(const String& path) = 0;

  // The file as it is now, held: for a face that reads many names and
  // values in one call, so that they all come from one version of the file,
  // at the cost of one look at it. None where the file is missing or cannot
  // be read, and where the store holds no parse of it (this one: the
  // platform's profile functions read the file at each call).
  virtual std::optional<HeldFile> Held(const String& path);
};

}  // namespace corvane
