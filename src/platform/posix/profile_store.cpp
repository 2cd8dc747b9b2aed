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
// when nothing is there yet. Answers 0 or a Windows error code.
std::uint32_t ResolveTarget(const std::string& native, std::string& target) {
  for (;;) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(native.c_str(), nullptr),
                                                         &std::free);
    if (resolved) {
      target = resolved.get();
      return 0;
    }
    if (errno != ENOENT) return WindowsCodeOf(errno);
    struct stat link {};
    if (::lstat(native.c_str(), &link) != 0) {
      target = native;
      return 0;
    }
    // A symbolic link that leads nowhere: its target's directory is missing.
    if (S_ISLNK(link.st_mode)) return windows_codes::kPathNotFound;
    // Another writer created the file after realpath looked: look again.
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file with no write permission bit is what a read-only file is elsewhere:
// not even a privileged user writes it.
bool IsReadOnly(const struct stat& status) { return (status.st_mode & 0222) == 0; }

}  // namespace

std::shared_ptr<const inifile::Document> PosixProfileStore::Content(const std::string& native,
                                                                    int fd,
                                                                    const struct stat& status,
                                                                    bool watched) {
  const FileIdentity identity = FileIdentity::Of(status);
  auto document = Cached(native, identity);
  if (!document) {
    // A file beyond what an index covers reads as nothing, and is never
    // written over.
    if (static_cast<std::uintmax_t>(status.st_size) > inifile::kMaxDocumentUnits) return nullptr;
    std::optional<std::string> bytes = ReadAll(fd, static_cast<std::size_t>(status.st_size));
    if (!bytes || bytes->size() > inifile::kMaxDocumentUnits) return nullptr;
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
  // Only a look at the file's own mark tells whether it is fresh now.
  cache_[native] = {identity, std::move(document), watched, kNotKnownFresh};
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

const inifile::Document* PosixProfileStore::Load(const String& path) {
  const std::optional<std::string>& native = Native(path);
  if (!native) return nullptr;
  // Most calls find a watched file as it was: one read of the watch's
  // events then, and neither a path walk nor a lookup; after events, the
  // file's own mark tells.
  if (last_entry_ && last_entry_->watched) {
    const std::uint64_t changes = watch_.Poll();
    if (changes == last_entry_->fresh_at) return last_entry_->document.get();
    if (!watch_.Changed(*native)) {
      last_entry_->fresh_at = changes;
      return last_entry_->document.get();
    }
  }
  // Watching starts before the file is looked at, so that a change while
  // it is read counts.
  const bool watched = watch_.Watch(*native);
  const std::uint64_t changes = watch_.Poll();
  struct stat current {};
  if (::stat(native->c_str(), &current) != 0 || !S_ISREG(current.st_mode)) return nullptr;
  std::shared_ptr<const inifile::Document> document = Cached(*native, FileIdentity::Of(current));
  if (document) {
    Remember(*native, FileIdentity::Of(current), document, watched);
  } else {
    // Non-blocking, so that a FIFO at the path cannot hang the read.
    FileDescriptor fd(::open(native->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
      return nullptr;
    }
    document = Content(*native, fd.get(), status, watched);
    if (!document) return nullptr;
  }
  last_entry_ = &cache_.at(*native);
  last_entry_->fresh_at = changes;
  return document.get();
}

std::vector<String> PosixProfileStore::SectionNames(const String& path) {
  const inifile::Document* document = Load(path);
  return document ? inifile::SectionNames(*document) : std::vector<String>();
}

std::vector<String> PosixProfileStore::KeyNames(const String& path, const String& section) {
  const inifile::Document* document = Load(path);
  return document ? inifile::KeyNames(*document, section) : std::vector<String>();
}

void PosixProfileStore::LoadTree(const String& path, TreeBuilder& builder) {
  // One look at the file for the whole tree.
  if (const inifile::Document* document = Load(path)) inifile::LoadTree(*document, builder);
}

NullableString PosixProfileStore::ReadString(const String& path, const String& section,
                                             const String& key) {
  const inifile::Document* document = Load(path);
  return document ? inifile::ReadString(*document, section, key) : std::nullopt;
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
  if (!native) return WriteResult::Error(windows_codes::kInvalidName);
  std::string target;
  if (const std::uint32_t failed = ResolveTarget(*native, target)) {
    return WriteResult::Error(failed);
  }
  // Edits document and puts the result in place; none when another writer
  // got in the way and the write must start over.
  const auto write = [&](const inifile::Document& document,
                         const struct stat* existing) -> std::optional<WriteResult> {
    inifile::Change change = editor(document);
    if (change.kind != inifile::EditKind::Changed) return inifile::AnswerWithoutBytes(change.kind);
    const ReplaceOutcome placed = ReplaceFile(target, change.document->bytes(), existing);
    if (placed.start_over) return std::nullopt;
    if (placed.error != 0) return WriteResult::Error(WindowsCodeOf(placed.error));
    RememberWritten(*native, placed.identity, std::move(change.document));
    return WriteResult::Ok();
  };
  for (int attempt = 0; attempt < kMaxWriteAttempts; ++attempt) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return WriteResult::Error(WindowsCodeOf(errno));
      // A new file is nobody else's yet, so it needs no lock: its rename fails
      // should another writer create it first, and the write starts over.
      if (const auto result = write(inifile::Document(std::string()), nullptr)) return *result;
      continue;
    }
    if (!S_ISREG(status.st_mode) || IsReadOnly(status)) {
      return WriteResult::Error(windows_codes::kAccessDenied);
    }
    // Opened for reading only: closing a file opened for writing would tell
    // watchers of a change. Whether this user may write it is asked apart.
    FileDescriptor fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
      if (errno == ENOENT) continue;
      return WriteResult::Error(WindowsCodeOf(errno));
    }
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      if (errno == ENOENT) continue;
      return WriteResult::Error(WindowsCodeOf(errno));
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return WriteResult::Error(WindowsCodeOf(errno));
    }
    // Another writer may have replaced the file while this one waited.
    struct stat locked {};
    struct stat current {};
    if (::fstat(fd.get(), &locked) != 0) return WriteResult::Error(WindowsCodeOf(errno));
    if (::stat(target.c_str(), &current) != 0 || !SameFile(locked, current)) continue;
    const auto document = Content(*native, fd.get(), locked, false);
    if (!document) return WriteResult::Error(windows_codes::kWriteFault);
    if (const auto result = write(*document, &locked)) return *result;
  }
  return WriteResult::Error(windows_codes::kSharingViolation);
}

}  // namespace corvane::posix
