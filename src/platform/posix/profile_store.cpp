#include "platform/posix/profile_store.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "inifile/dialect_calls.hpp"
#include "inifile/profile.hpp"
#include "inifile/text_store.hpp"
#include "platform/posix/atomic_replace.hpp"
#include "platform/posix/file_io.hpp"
#include "platform/posix/native_path.hpp"
#include "platform/posix/windows_codes.hpp"

namespace corvane::posix {

namespace {

constexpr std::size_t kMaxCachedFiles = 64;  // parsed files kept before the cache starts over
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

// Whether a content read now may be a write caught midway, which the
// file's times cannot tell from the finished one: the kernel sets them
// before it copies the data, from a clock that moves in ticks of a few
// milliseconds. A content read within 100 ms of those times (a long write
// of many megabytes, and some ticks; two seconds where the file system
// keeps whole seconds only) is read again before it is trusted.
bool TooRecentToVouch(const FileIdentity& identity) {
  constexpr std::int64_t kNsPerSecond = 1'000'000'000;
  constexpr std::int64_t kRecentNs = 100'000'000;
  const std::int64_t latest = std::max(identity.modified_ns, identity.changed_ns);
  const bool whole_seconds =
      identity.modified_ns % kNsPerSecond == 0 && identity.changed_ns % kNsPerSecond == 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return latest + (whole_seconds ? 2 * kNsPerSecond : kRecentNs) >
         now.tv_sec * kNsPerSecond + now.tv_nsec;
}

WriteResult Failed(int error_number) {
  StoreFailure failure = FailureOf(error_number);
  return WriteResult::Error(failure.code, std::move(failure.reason));
}

WriteResult Failed(const StoreFailure& failure) {
  return WriteResult::Error(failure.code, failure.reason);
}

}  // namespace

WatchMechanism PosixProfileStore::watch_mechanism() const {
  return preferred_ == WatchMechanism::Read && PathWatch::Available() ? WatchMechanism::Read
                                                                      : WatchMechanism::None;
}

PosixProfileStore::CachedFile* PosixProfileStore::Cached(const String& path) {
  // Callers ask about one file many times in a row. Equal units are equal
  // bytes, which memcmp compares far faster than the units' own comparison.
  const bool same =
      path.size() == last_path_.size() &&
      std::memcmp(path.data(), last_path_.data(), path.size() * sizeof(char16_t)) == 0;
  if (same && last_entry_) return last_entry_;
  return Enter(path, same);
}

PosixProfileStore::CachedFile* PosixProfileStore::Enter(const String& path, bool same) {
  if (!same || !last_native_) {
    last_path_ = path;
    last_native_ = NativePath(path);
  }
  last_entry_ = nullptr;
  if (!last_native_) return nullptr;
  const auto found = cache_.find(*last_native_);
  if (found != cache_.end()) return last_entry_ = &found->second;
  if (cache_.size() >= kMaxCachedFiles) cache_.clear();
  CachedFile& file = cache_[*last_native_];
  if (preferred_ == WatchMechanism::Read) file.watch = PathWatch(*last_native_);
  return last_entry_ = &file;
}

bool PosixProfileStore::StillHeld(const CachedFile& file, const PathWatch::Look& look,
                                  const FileIdentity& identity) {
  if (!file.document || file.identity != identity) return false;
  switch (look.change) {
    case PathChange::None:
    case PathChange::Arrival:  // what arrived is this store's own file, by its identity
      return true;
    case PathChange::Unwatched:
      return !file.read_too_soon;
    case PathChange::Any:
      break;
  }
  // An event on the file can be an in-place write whose status the kernel
  // set before its data: only the bytes tell then.
  return false;
}

bool PosixProfileStore::Read(CachedFile& file, int fd, const struct stat& status,
                             std::uint64_t mark, std::optional<StoreFailure>& unreadable) {
  // A file beyond what an index covers reads as nothing, and is never
  // written over.
  if (static_cast<std::uintmax_t>(status.st_size) > inifile::kMaxDocumentUnits) {
    unreadable = FailureOf(EFBIG);
    Forget(file);
    return false;
  }
  errno = 0;
  std::optional<std::string> bytes = ReadAll(fd, static_cast<std::size_t>(status.st_size));
  if (!bytes || bytes->size() > inifile::kMaxDocumentUnits) {
    unreadable = FailureOf(!bytes ? (errno != 0 ? errno : EIO) : EFBIG);
    Forget(file);
    return false;
  }
  const FileIdentity identity = FileIdentity::Of(status);
  // Judged after the bytes were read, so that a write under way while they
  // were falls within the window.
  file.read_too_soon = TooRecentToVouch(identity);
  // The same bytes keep their parse: only a change makes a new one.
  if (!file.document || file.document->bytes() != *bytes) {
    file.document = std::make_shared<const inifile::Document>(std::move(*bytes));
  }
  file.identity = identity;
  file.fresh_at = mark;
  file.written_at = 0;
  return true;
}

void PosixProfileStore::Forget(CachedFile& file) {
  file.document.reset();
  file.identity = {};
  file.written_at = 0;
}

const PosixProfileStore::CachedFile* PosixProfileStore::Load(
    const String& path, std::optional<StoreFailure>& unreadable) {
  CachedFile* const held = Cached(path);
  if (!held) return nullptr;
  CachedFile& file = *held;
  const std::string& native = *last_native_;
  // Most calls find a watched file as it was: one read of the watch, and
  // neither a path walk nor a lookup.
  const PathWatch::Look look = file.watch.Check(file.fresh_at, file.written_at);
  if (look.change == PathChange::None && file.document) {
    file.fresh_at = look.mark;
    return &file;
  }
  struct stat current {};
  if (::stat(native.c_str(), &current) != 0) {
    // A missing file reads as empty; any other failure is the file's.
    const int error = errno;
    Forget(file);
    if (error != ENOENT && error != ENOTDIR) unreadable = FailureOf(error);
    return nullptr;
  }
  if (!S_ISREG(current.st_mode)) {
    Forget(file);
    unreadable = NotRegular(current);
    return nullptr;
  }
  if (StillHeld(file, look, FileIdentity::Of(current))) {
    file.fresh_at = look.mark;
    file.written_at = 0;
    return &file;
  }
  // Non-blocking, so that a FIFO at the path cannot hang the read.
  FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat status {};
  if (!fd.valid() || ::fstat(fd.get(), &status) != 0) {
    const int error = errno;
    Forget(file);
    if (error != ENOENT) unreadable = FailureOf(error);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    Forget(file);
    unreadable = NotRegular(status);
    return nullptr;
  }
  return Read(file, fd.get(), status, look.mark, unreadable) ? &file : nullptr;
}

const inifile::Document* PosixProfileStore::Load(const String& path) {
  std::optional<StoreFailure> unreadable;
  const CachedFile* file = Load(path, unreadable);
  return file ? file->document.get() : nullptr;
}

FileState PosixProfileStore::State(const String& path) {
  FileState state;
  Load(path, state.unreadable);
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
  return {std::nullopt, false, std::move(unreadable), false};
}

NamesUtf8 PosixProfileStore::SectionNamesUtf8(const String& path) {
  std::optional<StoreFailure> unreadable;
  if (const CachedFile* file = Load(path, unreadable)) {
    return inifile::SectionNamesUtf8(*file->document);
  }
  return {{}, std::nullopt, false, std::move(unreadable)};
}

NamesUtf8 PosixProfileStore::KeyNamesUtf8(const String& path, std::string_view section) {
  std::optional<StoreFailure> unreadable;
  if (const CachedFile* file = Load(path, unreadable)) {
    return inifile::KeyNamesUtf8(*file->document, section);
  }
  return {{}, std::nullopt, false, std::move(unreadable)};
}

FileBytes PosixProfileStore::Bytes(const String& path) {
  FileBytes read;
  if (const CachedFile* file = Load(path, read.unreadable)) read.bytes = file->document->bytes();
  return read;
}

std::optional<HeldFile> PosixProfileStore::Held(const String& path) {
  std::optional<StoreFailure> unreadable;
  const CachedFile* file = Load(path, unreadable);
  if (!file) return std::nullopt;
  return inifile::TextStore::HeldOf(file->document);
}

WriteResult PosixProfileStore::WriteString(const String& path, const String& section,
                                           const String& key, const NullableString& value) {
  return Modify(path, [&](const inifile::Document& document) {
    return inifile::WriteString(document, section, key, value);
  });
}

WriteResult PosixProfileStore::WriteStringUtf8(const String& path, std::string_view section,
                                               std::string_view key,
                                               std::optional<std::string_view> value) {
  return Modify(path, [&](const inifile::Document& document) {
    return inifile::WriteStringUtf8(document, section, key, value);
  });
}

NamesUtf8 PosixProfileStore::SectionsIn(const String& path, Dialect dialect) {
  std::optional<StoreFailure> unreadable;
  if (const CachedFile* file = Load(path, unreadable)) {
    return inifile::SectionNamesIn(*file->document, dialect);
  }
  return {{}, std::nullopt, false, std::move(unreadable)};
}

NamesUtf8 PosixProfileStore::KeysIn(const String& path, Dialect dialect, std::string_view section) {
  std::optional<StoreFailure> unreadable;
  if (const CachedFile* file = Load(path, unreadable)) {
    return inifile::KeyNamesIn(*file->document, dialect, section);
  }
  return {{}, std::nullopt, false, std::move(unreadable)};
}

ValuesUtf8 PosixProfileStore::ValuesIn(const String& path, Dialect dialect,
                                       std::string_view section, std::string_view key) {
  std::optional<StoreFailure> unreadable;
  if (const CachedFile* file = Load(path, unreadable)) {
    return inifile::ValuesIn(*file->document, dialect, section, key);
  }
  return {{}, std::nullopt, false, std::move(unreadable)};
}

WriteResult PosixProfileStore::EditIn(const String& path, Dialect dialect,
                                      const DialectEdit& edit) {
  return Modify(path, [&](const inifile::Document& document) {
    return inifile::EditIn(document, dialect, edit);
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

std::optional<StoreFailure> PosixProfileStore::Resolve(CachedFile& file,
                                                       const std::string& native) {
  // A path resolves as before while no name along it changed; the
  // store's own replacements only arrive under its last name. A relative
  // one is resolved each time, as the working directory may have moved.
  const PathWatch::Look look = file.watch.Check(file.resolved_at, file.written_at);
  const bool unchanged = look.change == PathChange::None || look.change == PathChange::Arrival;
  if (unchanged && !file.target.empty() && native.starts_with('/')) return std::nullopt;
  file.target.clear();
  if (const std::optional<StoreFailure> failed = ResolveTarget(native, file.target)) {
    return failed;
  }
  file.resolved_at = look.mark;
  return std::nullopt;
}

template <class Editor>
WriteResult PosixProfileStore::Modify(const String& path, const Editor& editor) {
  CachedFile* const held = Cached(path);
  if (!held) return WriteResult::Error(windows_codes::kInvalidName, ReasonOf(EINVAL));
  CachedFile& file = *held;
  if (const std::optional<StoreFailure> failed = Resolve(file, *last_native_)) {
    return Failed(*failed);
  }
  const std::string& target = file.target;
  // Edits document and puts the result in place; none
  // when another writer got in the way and the write must start over. mark
  // is a look's before the edit: only the write's own arrival may follow it
  // for the file to go on being this write's without a read.
  const auto write = [&](const inifile::Document& document, const ExistingFile* existing,
                         std::uint64_t mark) -> std::optional<WriteResult> {
    inifile::Change change = editor(document);
    if (change.kind != inifile::EditKind::Changed) {
      return inifile::AnswerWithoutBytes(change.kind);
    }
    const ReplaceOutcome placed = ReplaceFile(target, change.document->bytes(), existing);
    if (placed.start_over) return std::nullopt;
    if (placed.error != 0) return Failed(placed.error);
    file.document = std::move(change.document);
    file.identity = placed.identity;
    file.fresh_at = file.written_at = mark;
    file.read_too_soon = TooRecentToVouch(placed.identity);
    WriteResult written = WriteResult::Ok();
    written.key_added = change.key_added;
    return written;
  };
  for (int attempt = 0; attempt < kMaxWriteAttempts; ++attempt) {
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) return Failed(errno);
      // A new file is nobody else's yet, so it needs no lock: its rename fails
      // should another writer create it first, and the write starts over.
      const std::uint64_t mark = file.watch.Check(file.fresh_at).mark;
      if (const auto result = write(inifile::Document(std::string()), nullptr, mark)) {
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
    // The edit starts from the locked file's current content: the kept one
    // only where nothing may have changed it.
    const PathWatch::Look look = file.watch.Check(file.fresh_at, file.written_at);
    if (!StillHeld(file, look, FileIdentity::Of(locked))) {
      std::optional<StoreFailure> unreadable;
      if (!Read(file, fd.get(), locked, look.mark, unreadable)) {
        return Failed(unreadable.value_or(StoreFailure{windows_codes::kWriteFault, ReasonOf(EIO)}));
      }
    }
    // Keeps the document whatever the editor's answer, as file's may change.
    const std::shared_ptr<const inifile::Document> document = file.document;
    const ExistingFile existing{locked, fd.get()};
    if (const auto result = write(*document, &existing, look.mark)) return *result;
  }
  return WriteResult::Error(windows_codes::kSharingViolation, ReasonOf(EBUSY));
}

}  // namespace corvane::posix
