#include "posix/profile_store.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "inifile/profile.hpp"
#include "posix/atomic_replace.hpp"
#include "posix/file_io.hpp"
#include "posix/native_path.hpp"
#include "posix/windows_codes.hpp"

namespace corvane::posix {

namespace {

constexpr std::size_t kMaxCachedFiles = 64;  // parsed files kept before the cache starts over
constexpr std::uint64_t kNotKnownFresh = ~std::uint64_t{0};  // a count the watch never answers
// A write starts over only after another write replaced the file under it;
// this bounds only a storm of such replacements.
constexpr int kMaxWriteAttempts = 100000;

// Where a write lands: the file a symbolic link names, or the path itself
// when nothing is there yet. Answers why it cannot be found.
std::optional<StoreFailure> ResolveTarget(const std::string& native, std::string& target) {
  for (;;) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(native.c_str(), nullptr),
                                                         &std::free);
    if (resolved) {
      target = resolved.get();
      return std::nullopt;
    }
    if (errno != ENOENT) return FailureOf(errno);
    struct stat link {};
    if (::lstat(native.c_str(), &link) != 0) {
      target = native;
      return std::nullopt;
    }
    // A symbolic link that leads nowhere: its target's directory is missing.
    if (S_ISLNK(link.st_mode)) return FailureOf(ENOENT);
    // Another writer created the file after realpath looked: look again.
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file with no write permission bit is what a read-only file is elsewhere:
// not even a privileged user writes it.
bool IsReadOnly(const struct stat& status) { return (status.st_mode & 0222) == 0; }

// Why what is there, which is no regular file, cannot be read or written.
StoreFailure NotRegular(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return {windows_codes::kAccessDenied, ReasonOf(EISDIR)};
  return {windows_codes::kAccessDenied, u"Not a regular file"};
}

WriteResult Failed(int error_number) {
  StoreFailure failure = FailureOf(error_number);
  return WriteResult::Error(failure.code, std::move(failure.reason));
}

WriteResult Failed(const StoreFailure& failure) {
  return WriteResult::Error(failure.code, failure.reason);
}

}  // namespace

std::shared_ptr<const inifile::Document> PosixProfileStore::Content(
    const std::string& native, int fd, const struct stat& status, bool watched,
    std::optional<StoreFailure>& unreadable) {
  const FileIdentity identity = FileIdentity::Of(status);
  auto document = Cached(native, identity);
  if (!document) {
    // A file beyond what an index covers reads as nothing, and is never
    // written over.
    if (static_cast<std::uintmax_t>(status.st_size) > inifile::kMaxDocumentUnits) {
      unreadable = FailureOf(EFBIG);
      return nullptr;
    }
    errno = 0;
    std::optional<std::string> bytes = ReadAll(fd, static_cast<std::size_t>(status.st_size));
    if (!bytes) {
      unreadable = FailureOf(errno != 0 ? errno : EIO);
      return nullptr;
    }
    if (bytes->size() > inifile::kMaxDocumentUnits) {
      unreadable = FailureOf(EFBIG);
      return nullptr;
    }
    document = std::make_shared<const inifile::Document>(std::move(*bytes));
  }
  Remember(native, identity, document, watched);
  return document;
}

std::shared_ptr<const inifile::Document> PosixProfileStore::Cached(
    const std::string& native, const FileIdentity& identity) const {
  const auto cached = cache_.find(native);
  if (cached == cache_.end() || cached->second.identity != identity) return nullptr;
  return cached->second.document;
}

void PosixProfileStore::Remember(const std::string& native, const FileIdentity& identity,
                                 std::shared_ptr<const inifile::Document> document, bool watched) {
  if (cache_.size() >= kMaxCachedFiles && !cache_.contains(native)) {
    cache_.clear();
    last_entry_ = nullptr;
    watch_.Clear();
    watched = false;
  }
  // A content seen before keeps its version: only a change makes a new one.
  CachedFile& entry = cache_[native];
  const std::uint64_t version = entry.document == document ? entry.version : ++last_version_;
  // Only a look at the file's own mark tells whether it is fresh now.
  entry = {identity, std::move(document), version, watched, kNotKnownFresh};
}

void PosixProfileStore::RememberWritten(const std::string& native, const FileIdentity& identity,
                                        std::shared_ptr<const inifile::Document> document) {
  // The write's own rename announced a new file under the name; the file
  // there must be this write's for the watch to go on telling.
  struct stat current {};
  const bool watched = !watch_.ChangedBesidesArrival(native) &&
                       ::stat(native.c_str(), &current) == 0 &&
                       FileIdentity::Of(current) == identity;
  Remember(native, identity, std::move(document), watched);
}

const std::optional<std::string>& PosixProfileStore::Native(const String& path) {
  // Callers ask about one file many times in a row. Equal units are equal
  // bytes, which memcmp compares far faster than the units' own comparison.
  const bool same =
      path.size() == last_path_.size() &&
      std::memcmp(path.data(), last_path_.data(), path.size() * sizeof(char16_t)) == 0;
  if (!same || !last_native_) {
    last_path_ = path;
    last_native_ = NativePath(path);
    last_entry_ = nullptr;
  }
  return last_native_;
}

const PosixProfileStore::CachedFile* PosixProfileStore::Load(
    const String& path, std::optional<StoreFailure>& unreadable) {
  const std::optional<std::string>& native = Native(path);
  if (!native) return nullptr;
  // Most calls find a watched file as it was: one read of the watch's
  // events then, and neither a path walk nor a lookup; after events, the
  // file's own mark tells.
  if (last_entry_ && last_entry_->watched) {
    const std::uint64_t changes = watch_.Poll();
    if (changes == last_entry_->fresh_at) return last_entry_;
    if (!watch_.Changed(*native)) {
      last_entry_->fresh_at = changes;
      return last_entry_;
    }
  }
  // Watching starts before the file is looked at, so that a change while
  // it is read counts.
  const bool watched = watch_.Watch(*native);
  const std::uint64_t changes = watch_.Poll();
  struct stat current {};
  if (::stat(native->c_str(), &current) != 0) {
    // A missing file reads as empty; any other failure is the file's.
    if (errno != ENOENT && errno != ENOTDIR) unreadable = FailureOf(errno);
    return nullptr;
  }
  if (!S_ISREG(current.st_mode)) {
    unreadable = NotRegular(current);
    return nullptr;
  }
  std::shared_ptr<const inifile::Document> document = Cached(*native, FileIdentity::Of(current));
  if (document) {
    Remember(*native, FileIdentity::Of(current), document, watched);
  } else {
    // Non-blocking, so that a FIFO at the path cannot hang the read.
    FileDescriptor fd(::open(native->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
      if (errno != ENOENT) unreadable = FailureOf(errno);
      return nullptr;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
      unreadable = FailureOf(errno);
      return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
      unreadable = NotRegular(status);
      return nullptr;
    }
    document = Content(*native, fd.get(), status, watched, unreadable);
    if (!document) return nullptr;
  }
  last_entry_ = &cache_.at(*native);
  last_entry_->fresh_at = changes;
  return last_entry_;
}

const inifile::Document* PosixProfileStore::Load(const String& path) {
  std::optional<StoreFailure> unreadable;
  const CachedFile* file = Load(path, unreadable);
  return file ? file->document.get() : nullptr;
}

FileState PosixProfileStore::State(const String& path) {
  FileState state;
  if (const CachedFile* file = Load(path, state.unreadable)) state.version = file->version;
  return state;
}

std::vector<String> PosixProfileStore::SectionNames(const String& path) {
  const inifile::Document* document = Load(path);
  return document ? inifile::SectionNames(*document) : std::vector<String>();
}

std::vector<String> PosixProfileStore::KeyNames(const String& path, const String& section) {
  const inifile::Document* document = Load(path);
  return document ? inifile::KeyNames(*document, section) : std::vector<String>();
}

FileState PosixProfileStore::LoadTree(const String& path, TreeBuilder& builder) {
  // One look at the file for the whole tree.
  FileState state;
  if (const CachedFile* file = Load(path, state.unreadable)) {
    state.version = file->version;
    inifile::LoadTree(*file->document, builder);
  }
  return state;
}

NullableString PosixProfileStore::ReadString(const String& path, const String& section,
                                             const String& key) {
  const inifile::Document* document = Load(path);
  return document ? inifile::ReadString(*document, section, key) : std::nullopt;
}

KeyLookup PosixProfileStore::LookUp(const String& path, const String& section, const String& key) {
  std::optional<StoreFailure> unreadable;
  const CachedFile* file = Load(path, unreadable);
  if (!file) return {std::nullopt, std::move(unreadable)};
  return inifile::LookUp(*file->document, section, key);
}

KeyLookupUtf8 PosixProfileStore::LookUpUtf8(const String& path, std::string_view section,
                                            std::string_view key) {
  std::optional<StoreFailure> unreadable;
  if (const CachedFile* file = Load(path, unreadable)) {
    return inifile::LookUpUtf8(*file->document, section, key);
  }
  return {std::nullopt, false, std::move(unreadable)};
}

FileBytes PosixProfileStore::Bytes(const String& path) {
  FileBytes read;
  if (const CachedFile* file = Load(path, read.unreadable)) read.bytes = file->document->bytes();
  return read;
}

WriteResult PosixProfileStore::WriteString(const String& path, const String& section,
                                           const String& key, const NullableString& value) {
  return Modify(path, [&](const inifile::Document& document) {
    return inifile::WriteString(document, section, key, value);
  });
}

WriteResult PosixProfileStore::AddSection(const String& path, const String& section) {
  return Modify(path, [&](const inifile::Document& document) {
    return inifile::AddSection(document, section);
  });
}

WriteResult PosixProfileStore::WriteSection(const String& path, const String& section,
                                            const std::optional<std::vector<String>>& lines) {
  return Modify(path, [&](const inifile::Document& document) {
    return inifile::WriteSection(document, section, lines);
  });
}

template <class Editor>
WriteResult PosixProfileStore::Modify(const String& path, const Editor& editor) {
  const std::optional<std::string> native = Native(path);
  if (!native) return WriteResult::Error(windows_codes::kInvalidName, ReasonOf(EINVAL));
  std::string target;
  if (const std::optional<StoreFailure> failed = ResolveTarget(*native, target)) {
    return Failed(*failed);
  }
  // Edits document (of that version) and puts the result in place; none
  // when another writer got in the way and the write must start over.
  const auto write = [&](const inifile::Document& document, std::uint64_t version,
                         const struct stat* existing) -> std::optional<WriteResult> {
    inifile::Change change = editor(document);
    if (change.kind != inifile::EditKind::Changed) {
      WriteResult answer = inifile::AnswerWithoutBytes(change.kind);
      answer.version_before = answer.version_after = version;
      return answer;
    }
    const ReplaceOutcome placed = ReplaceFile(target, change.document->bytes(), existing);
    if (placed.start_over) return std::nullopt;
    if (placed.error != 0) return Failed(placed.error);
    RememberWritten(*native, placed.identity, std::move(change.document));
    WriteResult written = WriteResult::Ok();
    written.version_before = version;
    written.version_after = cache_.at(*native).version;
    return written;
  };
  for (int attempt = 0; attempt < kMaxWriteAttempts; ++attempt) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return Failed(errno);
      // A new file is nobody else's yet, so it needs no lock: its rename fails
      // should another writer create it first, and the write starts over.
      if (const auto result = write(inifile::Document(std::string()), kUnknownVersion, nullptr)) {
        return *result;
      }
      continue;
    }
    if (!S_ISREG(status.st_mode)) return Failed(NotRegular(status));
    if (IsReadOnly(status))
      return WriteResult::Error(windows_codes::kAccessDenied, u"Read-only file");
    // Opened for reading only: closing a file opened for writing would tell
    // watchers of a change. Whether this user may write it is asked apart.
    FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
      if (errno == ENOENT) continue;
      return Failed(errno);
    }
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      if (errno == ENOENT) continue;
      return Failed(errno);
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return Failed(errno);
    }
    // Another writer may have replaced the file while this one waited.
    struct stat locked {};
    struct stat current {};
    if (::fstat(fd.get(), &locked) != 0) return Failed(errno);
    if (::stat(target.c_str(), &current) != 0 || !SameFile(locked, current)) continue;
    std::optional<StoreFailure> unreadable;
    const auto document = Content(*native, fd.get(), locked, false, unreadable);
    if (!document) {
      return Failed(unreadable.value_or(StoreFailure{windows_codes::kWriteFault, ReasonOf(EIO)}));
    }
    if (const auto result = write(*document, cache_.at(*native).version, &locked)) return *result;
  }
  return WriteResult::Error(windows_codes::kSharingViolation, ReasonOf(EBUSY));
}

}  // namespace corvane::posix
