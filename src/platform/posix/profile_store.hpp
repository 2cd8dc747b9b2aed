#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/store.hpp"
#include "inifile/document.hpp"
#include "posix/file_descriptor.hpp"
#include "posix/file_watch.hpp"

namespace corvane::posix {

// The profile store on Linux: INI files read as the platform's private-profile
// functions read them, written line by line, atomically and under a lock.
//
// Paths: a backslash is a directory separator (see NativePath). Text is
// UTF-8 in the file (a UTF-8 byte order mark is kept), or UTF-16LE or
// UTF-16BE when the file starts with that byte order mark. What each call
// answers of a file's content is inifile/profile.hpp's; this store adds
// where the bytes come from and go to.
//
// Reads take no lock: a file is only ever replaced whole, by rename. The
// parsed file is kept per path and reused until anyone changes the file, so
// that a change by anyone else is seen at the next call: a FileWatch tells
// at the cost of one system call, without walking the path; where no watch
// can be had, the file's device, inode, size, modification and change times
// tell, at the cost of a stat. A file that cannot be read reads as nothing;
// LoadTree, State and LookUp tell why. Each content of a file gets a new
// version, which a write answers too.
//
// Writes lock the file itself (flock), rebuild it from the current content
// changing only the lines concerned, write it beside the target, fsync it
// and rename it over the target (through a symbolic link, onto the file the
// link names), keeping the permission bits; AddSection tests and adds under
// the same lock. Failures answer Windows error
// codes: 3 for a missing directory, 5 for a directory, a read-only file (no
// write permission bit, as the read-only attribute) or a denied access,
// each with the system's reason ("Is a directory", "Read-only file").
// A name or value that the file cannot hold (a line break or NUL; an
// unpaired surrogate in a UTF-8 file; an '=' in a key; a line that would
// read as a header; a blank section name) answers CannotRepresent and
// changes nothing.
//
// One instance serves one thread at a time.
class PosixProfileStore : public ProfileStore {
 public:
  // Learns of other programs' changes by the best of the watch's
  // mechanisms from preferred down; None compares each file's status.
  explicit PosixProfileStore(WatchMechanism preferred = WatchMechanism::Ring) : watch_(preferred) {}
  WatchMechanism watch_mechanism() const { return watch_.mechanism(); }

  std::vector<String> SectionNames(const String& path) override;
  std::vector<String> KeyNames(const String& path, const String& section) override;
  FileState LoadTree(const String& path, TreeBuilder& builder) override;
  FileState State(const String& path) override;
  NullableString ReadString(const String& path, const String& section, const String& key) override;
  KeyLookup LookUp(const String& path, const String& section, const String& key) override;
  KeyLookupUtf8 LookUpUtf8(const String& path, std::string_view section,
                           std::string_view key) override;
  WriteResult WriteString(const String& path, const String& section, const String& key,
                          const NullableString& value) override;
  WriteResult AddSection(const String& path, const String& section) override;
  WriteResult WriteSection(const String& path, const String& section,
                           const std::optional<std::vector<String>>& lines) override;
  FileBytes Bytes(const String& path) override;

 private:
  struct CachedFile {
    FileIdentity identity;
    std::shared_ptr<const inifile::Document> document;
    std::uint64_t version = kUnknownVersion;  // FileState's, new with each content
    bool watched = false;                     // by watch_; else the identity tells a change
    std::uint64_t fresh_at = 0;               // watch_'s count when last known unchanged
  };
  // Locks the file and puts in place what editor (inifile::Change(const
  // inifile::Document&)) makes of its current content.
  template <class Editor>
  WriteResult Modify(const String& path, const Editor& editor);

  // The Linux path for path; none when it cannot name a file.
  const std::optional<std::string>& Native(const String& path);
  // The file's cached content, valid until the next call; null when it is
  // missing or cannot be read, which unreadable then tells.
  const CachedFile* Load(const String& path, std::optional<StoreFailure>& unreadable);
  const inifile::Document* Load(const String& path);
  // The content of the open file fd with that status, from the cache when
  // unchanged; watched as for Remember.
  std::shared_ptr<const inifile::Document> Content(const std::string& native, int fd,
                                                   const struct stat& status, bool watched,
                                                   std::optional<StoreFailure>& unreadable);
  // The cached content, when the file still has that identity.
  std::shared_ptr<const inifile::Document> Cached(const std::string& native,
                                                  const FileIdentity& identity) const;
  // Keeps the content; watched tells whether watch_ watched the file since
  // before its content was read.
  void Remember(const std::string& native, const FileIdentity& identity,
                std::shared_ptr<const inifile::Document> document, bool watched);
  // Keeps what this store itself just put in place.
  void RememberWritten(const std::string& native, const FileIdentity& identity,
                       std::shared_ptr<const inifile::Document> document);

  std::unordered_map<std::string, CachedFile> cache_;
  std::uint64_t last_version_ = kUnknownVersion;
  FileWatch watch_;
  String last_path_;
  std::optional<std::string> last_native_;
  // The cache's entry for last_path_, once Load found one (entries stay put
  // while the cache grows; it is reset when the cache starts over).
  CachedFile* last_entry_ = nullptr;
};

}  // namespace corvane::posix
