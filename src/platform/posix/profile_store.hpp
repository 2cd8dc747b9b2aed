#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "core/dialect_store.hpp"
#include "core/store.hpp"
#include "inifile/document.hpp"
#include "platform/posix/file_descriptor.hpp"
#include "platform/posix/path_watch.hpp"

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
// that a change by anyone else, in any thread, is seen at the next call: a
// PathWatch tells at the cost of one system call, without walking the path;
// where no watch can be had, the file's device, inode, size, modification
// and change times tell, at the cost of a stat, once its content was read
// more than the clock's granularity after those times. A file that cannot
// be read reads as nothing; LoadTree, State and LookUp tell why.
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
// How a store learns of other programs' changes: by the process's shared
// watch, where it can be had, or by comparing each file's status.
enum class WatchMechanism { Read, None };

class PosixProfileStore : public ProfileStore, public DialectStore {
 public:
  explicit PosixProfileStore(WatchMechanism preferred = WatchMechanism::Read)
      : preferred_(preferred) {}
  // The mechanism in use now: None where the watch was not asked for or cannot be had.
  WatchMechanism watch_mechanism() const;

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

 private:
  struct CachedFile {
    PathWatch watch;  // watches nothing under WatchMechanism::None
    FileIdentity identity;
    std::shared_ptr<const inifile::Document> document;  // null until read, and while missing
    std::uint64_t fresh_at = 0;    // the watch's mark when the content was last known current
    std::uint64_t written_at = 0;  // the mark just before this store's own last write
    // Read within the clock's granularity of the file's times: a write
    // caught midway keeps them, so they cannot vouch for this content.
    bool read_too_soon = false;
    // Where writes land (ResolveTarget's answer) as of the mark resolved_at:
    // it holds while the watch sees no change along the path since.
    std::string target;
    std::uint64_t resolved_at = 0;
  };
  // Where writes to file (at native) land now; answers why that cannot be found.
  static std::optional<StoreFailure> Resolve(CachedFile& file, const std::string& native);
  // Locks the file and puts in place what editor (inifile::Change(const
  // inifile::Document&)) makes of its current content.
  template <class Editor>
  WriteResult Modify(const String& path, const Editor& editor);

  // The cache's entry for path, made (and watched) where there is none, with
  // last_native_ its Linux path; null when path cannot name a file.
  CachedFile* Cached(const String& path);
  // The same where path is not the last one asked about with an entry
  // (same: it is that path, whose entry the cache dropped).
  CachedFile* Enter(const String& path, bool same);
  // The file's current content, valid until the next call; null when it is
  // missing or cannot be read, which unreadable then tells.
  const CachedFile* Load(const String& path, std::optional<StoreFailure>& unreadable);
  const inifile::Document* Load(const String& path);
  // Whether what file holds is still the content of the file that has
  // identity now, after that look found something may have changed.
  static bool StillHeld(const CachedFile& file, const PathWatch::Look& look,
                        const FileIdentity& identity);
  // Reads the open file fd, whose status that is, into file, keeping the
  // parse where the bytes did not change; false when it cannot be read.
  bool Read(CachedFile& file, int fd, const struct stat& status, std::uint64_t mark,
            std::optional<StoreFailure>& unreadable);
  // Forgets file's content: the file is gone, or cannot be read.
  static void Forget(CachedFile& file);

  const WatchMechanism preferred_;
  std::unordered_map<std::string, CachedFile> cache_;
  String last_path_;
  std::optional<std::string> last_native_;
  // The cache's entry for last_path_ (entries stay put while the cache
  // grows; it is reset when the cache starts over).
  CachedFile* last_entry_ = nullptr;
};

}  // namespace corvane::posix
