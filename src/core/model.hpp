#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "core/byte_array.hpp"
#include "core/keyed_collection.hpp"
#include "core/loaded_names.hpp"
#include "core/node.hpp"
#include "core/object_block.hpp"
#include "core/store.hpp"
#include "core/text.hpp"

// The object tree of one INI file. Every member raises corvane::Error;
// "wraps" below means it raises an error it does not translate again with
// its own class as source, "passes" that errors reach the caller unchanged.
// Null names are taken as the empty name.

namespace corvane {

class clsSection;
class clsKey;

namespace detail {
using KeyBlock = ObjectBlock<clsKey>;
// Sections of one load, and the key names every block of the load shares.
using SectionBlock = ObjectBlock<clsSection, std::shared_ptr<LoadedNames>>;
// Makes the key objects of count names in one block of memory, one a call.
class KeyBatch {
 public:
  KeyBatch(clsSection& section, std::size_t count);
  KeyBatch(const KeyBatch&) = delete;
  KeyBatch& operator=(const KeyBatch&) = delete;
  ~KeyBatch();
  Owned<clsKey> operator()(std::u16string_view name);

 private:
  clsSection& section_;
  KeyBlock* block_;
};
// Makes the key objects of names that a keys collection holds: one alone,
// or all of a listing's at once.
struct KeyMaker {
  clsSection* section;
  Owned<clsKey> operator()(std::u16string_view name) const;
  KeyBatch Batch(std::size_t count) const { return KeyBatch(*section, count); }
};
class Opening;
}  // namespace detail

class clsSections;
class clsSection;
class clsKeys;
class clsKey;

// The file object. Holds the path and the sections collection.
class clsCorvane final : public Node {
 public:
  // A file object not yet bound to a path (the path is empty until SetFile).
  static Ref<clsCorvane> Create(std::shared_ptr<ProfileStore> store);

  // The path, exactly as given to SetFile.
  const String& File() const { return path_; }
  // The sections collection, the same object for the file object's life.
  Ref<clsSections> Sections() const;

  // Sections().Add(name). Passes.
  Ref<clsSection> AddNewSection(const String& sSectionName);
  // Sections().Item(name). Passes.
  Ref<clsSection> GetSection(const String& sSection);
  // True when the tree holds the section. Wraps.
  bool SectionExists(const String& sSection);
  // Sections().Remove(name). Passes.
  void DeleteSection(const String& sSection);
  // Assigns the value of an existing key; never creates one. Passes.
  void SetValue(const String& sSection, const String& sKey, const NullableString& sValue);
  // Reads the value of a key in the tree from the store. Passes.
  NullableString GetValue(const String& sSection, const String& sKey);
  // True when the tree holds section and key. Wraps.
  bool KeyExists(const String& sSection, const String& sKey);
  // Removes a key of a section in the tree; an unknown key is ignored. Passes.
  void DeleteKey(const String& sSection, const String& sKey);
  // Stores the bytes as hexadecimal text in an existing key. Wraps.
  Ref<clsKey> StoreByteArray(const String& sSectionName, const String& sKeyName,
                             const ByteArray& arrData);
  // Reads a key's hexadecimal text back as bytes with lower bound 1. Wraps.
  ByteArray RetrieveByteArray(const String& sSectionName, const String& sKeyName);

 private:
  friend class clsHelper;
  friend class clsSections;
  friend class clsKeys;
  friend class clsKey;

  explicit clsCorvane(std::shared_ptr<ProfileStore> store);
  ~clsCorvane() override;

  // Binds the object to its path and loads the tree. Passes.
  void SetFile(const String& path);
  ProfileStore& Store() const { return *store_; }

  String path_;
  std::shared_ptr<ProfileStore> store_;
  Owned<clsSections> sections_;
};

// The sections of one file, in file order.
class clsSections final : public Node {
 public:
  // Number of sections; raises errOverflow beyond 32767. Passes.
  std::int16_t Count() const;
  // Reloads every section name, and each section's keys, from the store. Wraps.
  void Refresh();
  // The section held under that name (any case). Wraps.
  Ref<clsSection> Item(const String& sName);
  // Writes a new empty section and adds it. Wraps.
  Ref<clsSection> Add(const String& sSectionName);
  // Deletes the section from the file and the tree. Wraps.
  void Remove(const String& sSectionName);
  // The elements in collection order, as a snapshot.
  std::vector<Ref<clsSection>> NewEnum() const;
  // The names of the elements in collection order, making no object; valid
  // until the collection changes.
  std::vector<std::u16string_view> Names() const;

 private:
  friend class clsCorvane;
  friend class clsSection;
  friend class clsKeys;
  friend class clsKey;

  explicit clsSections(clsCorvane& parent);
  ~clsSections() override;

  class Loader;

  clsCorvane& Parent() const { return parent_; }
  // The section held under that name (any case), for the library's own
  // calls, which need no counted hold; null when there is none.
  clsSection* Find(const String& sName);
  // The same, raising errSectionNotFound as Item does.
  clsSection& Element(const String& sName);
  // Takes the first section of a name the store told, with its key names,
  // made in a block of the load.
  void AddLoaded(detail::SectionBlock& block, String name,
                 const std::vector<std::u16string_view>& keys);

  clsCorvane& parent_;
  // Mutable: a listing makes the elements it finds unmade.
  mutable detail::KeyedCollection<clsSection, std::nullptr_t> elements_;
};

// The keys of one section, in file order. It holds their names; a key
// object exists only while someone holds it.
class clsKeys final : public Node {
 public:
  // Number of keys; raises errOverflow beyond 32767. Passes.
  std::int16_t Count() const;
  // The key held under that name (any case). Wraps.
  Ref<clsKey> Item(const String& sName);
  // The elements in collection order, as a snapshot.
  std::vector<Ref<clsKey>> NewEnum() const;
  // The names of the elements in collection order, making no object; valid
  // until the collection changes.
  std::vector<std::u16string_view> Names() const;
  // Writes a new key with its value and adds it. Wraps.
  Ref<clsKey> Add(const String& sKey, const NullableString& sValue);
  // Deletes the key's line and removes it from the tree; unknown keys are ignored. Wraps.
  void Remove(const String& sKey);
  // Reloads the section's key names from the store. Wraps.
  void Refresh();

 private:
  friend class clsCorvane;
  friend class clsSections;
  friend class clsSection;
  friend class clsKey;

  explicit clsKeys(clsSection& parent);
  ~clsKeys() override;

  clsSection& Parent() const { return parent_; }
  clsCorvane& File() const;
  // The name of the key held under that name (any case), as the tree holds
  // it; none when there is none. Makes no key object.
  std::optional<std::u16string_view> HeldName(const String& sName) const;
  // The same, raising errKeyNotFound as Item does.
  std::u16string_view ElementName(const String& sName) const;

  // What a key does, by the name the tree holds it under, so that the
  // library's own calls need no key object.
  //
  // The value as the store holds it now; null when empty or missing. Passes.
  NullableString ValueOf(std::u16string_view key) const;
  // Tests the value and hands it to the store; the store's answer is for
  // the caller to judge. Raises errValueTooLarge, errIllegalChars.
  WriteResult Write(std::u16string_view key, const NullableString& value);
  // Raises errWriteFailed or errIllegalChars when the write did not happen.
  void RaiseUnlessWritten(std::u16string_view key, const WriteResult& result) const;
  // Raises what keeps a new key's write from having happened: the name's
  // fault (as the collection) or the value's, or the store's failure.
  void RaiseUnlessAdded(std::u16string_view key, const WriteResult& written) const;

  // Takes the key names the store listed; a repeated name is skipped, since
  // its first line stays.
  void AddLoaded(const std::vector<std::u16string_view>& names);

  clsSection& parent_;
  mutable detail::KeyedCollection<clsKey, detail::KeyMaker> elements_;
};

// One section: its name and its keys, in one allocation (a load's sections
// share blocks of them).
class clsSection final : public Node {
 public:
  const String& Name() const { return name_; }
  // The keys collection, the same object for the section's life.
  Ref<clsKeys> Keys() const;

 private:
  friend class clsCorvane;
  friend class clsSections;
  friend class clsKeys;
  friend class clsKey;
  friend class detail::ObjectBlock<clsSection, std::shared_ptr<detail::LoadedNames>>;

  clsSection(clsSections& parent, String name);
  ~clsSection() override;
  // A section made in a block gives its memory back to the block.
  static void operator delete(clsSection* section, std::destroying_delete_t);

  clsSections& Parent() const { return static_cast<clsSections&>(*Pinned()); }

  String name_;
  detail::SectionBlock* block_ = nullptr;  // null for a section made alone
  mutable clsKeys keys_;
};

// One key. Holds no value: every read and write goes to the store. Made
// when someone asks for it, and dropped from its collection when nobody
// holds it any more.
class clsKey final : public Node {
 public:
  const String& Name() const { return name_; }
  // The value as the store holds it now; null when empty or missing. Passes.
  NullableString Value() const;
  // Tests and writes the value; null deletes the key's line. Passes.
  void Value(const NullableString& value);

 private:
  friend class clsKeys;
  friend class detail::KeyBatch;
  friend struct detail::KeyMaker;
  friend class detail::ObjectBlock<clsKey>;

  clsKey(clsSection& parent, std::u16string_view name);
  ~clsKey() override;
  // A key made in a block gives its memory back to the block.
  static void operator delete(clsKey* key, std::destroying_delete_t);

  void Unheld() override;
  clsSection& Parent() const { return static_cast<clsSection&>(*Pinned()); }

  String name_;
  detail::KeyBlock* block_ = nullptr;  // null for a key made alone
};

}  // namespace corvane
