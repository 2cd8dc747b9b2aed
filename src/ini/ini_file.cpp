#include "core/holdable.hpp"
#include "core/messages.hpp"
#include "core/names.hpp"
#include "core/opening.hpp"
#include "core/platform.hpp"
#include "core/utf8.hpp"
#include "core/utf8_edits.hpp"
#include "core/windows_codes.hpp"
#include "corvane/ini.hpp"

namespace corvane {

namespace {

// The names a listing found, in UTF-8; raises where the file cannot be read
// or UTF-8 cannot give a name unchanged.
std::vector<std::string> ListedNames(NamesUtf8 listed, const String& path) {
  if (listed.unreadable) throw messages::FileUnreadable(path, *listed.unreadable);
  if (listed.not_utf8) throw messages::StoredNameNotUtf8(*listed.not_utf8, path);
  return std::move(listed.names);
}

}  // namespace

// Every call goes to the store, which answers from the file as it is then:
// the object holds no names of its own.
struct IniFile::Impl {
  // Opens the path through the services, once it is known to name a file
  // or nothing: open takes the file-system steps.
  template <class Open>
  Impl(std::string_view p, detail::PlatformServices s, bool mustBeFile, Open&& open)
      : path(p), file(FromUtf8(path)), services(std::move(s)) {
    if (mustBeFile) {
      if (const std::optional<String> why = services.fileSystem->NotAFile(file)) {
        throw messages::NotAFile(file, *why);
      }
    }
    open(detail::Opening(*services.fileSystem), file);
    RaiseUnlessReadable();
  }

  std::string path;
  String file;  // the path as the store takes it, converted once
  detail::PlatformServices services;

  ProfileStore& Store() const { return *services.store; }

  // A name the caller gives, trimmed as the file reads names back; raises
  // unless it is UTF-8.
  std::string_view Name(std::string_view name) const {
    if (!IsUtf8(name)) throw messages::NameNotUtf8(FromUtf8(name), file);
    return names::Trim(name);
  }

  void RaiseUnlessReadable() const {
    if (const std::optional<StoreFailure> failed = Store().State(file).unreadable) {
      throw messages::FileUnreadable(file, *failed);
    }
  }

  KeyLookupUtf8 LookUp(std::string_view section, std::string_view key) const {
    KeyLookupUtf8 found = Store().LookUpUtf8(file, section, key);
    if (found.unreadable) throw messages::FileUnreadable(file, *found.unreadable);
    return found;
  }
};

IniFile::IniFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;
IniFile::~IniFile() = default;

IniFile IniFile::Open(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), true,
      [](const detail::Opening& opening, const String& p) { opening.Existing(p); }));
}

IniFile IniFile::Create(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), false,
      [](const detail::Opening& opening, const String& p) { opening.New(p); }));
}

IniFile IniFile::OpenOrCreate(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), true,
      [](const detail::Opening& opening, const String& p) { opening.ExistingOrNew(p); }));
}

IniFile IniFile::FromText(std::string_view name, std::string text) {
  std::optional<detail::PlatformServices> services = detail::MakeTextServices(std::move(text));
  if (!services) {
    throw messages::FileUnreadable(FromUtf8(name),
                                   {windows_codes::kFileTooLarge, u"File too large"});
  }
  return IniFile(std::make_unique<Impl>(
      name, std::move(*services), false,
      [](const detail::Opening& opening, const String& p) { opening.Existing(p); }));
}

const std::string& IniFile::Path() const { return impl_->path; }

std::vector<std::string> IniFile::Sections() const {
  return ListedNames(impl_->Store().SectionNamesUtf8(impl_->file), impl_->file);
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  const std::string_view s = impl_->Name(section);
  // A blank name is the part before the first header, which is no section.
  if (s.empty()) return {};
  return ListedNames(impl_->Store().KeyNamesUtf8(impl_->file, s), impl_->file);
}

bool IniFile::Has(std::string_view section) const {
  const std::string_view s = impl_->Name(section);
  if (s.empty()) return false;
  NamesUtf8 listed = impl_->Store().KeyNamesUtf8(impl_->file, s);
  if (listed.unreadable) throw messages::FileUnreadable(impl_->file, *listed.unreadable);
  return listed.section_held;
}

bool IniFile::Has(std::string_view section, std::string_view key) const {
  const std::string_view s = impl_->Name(section);
  const std::string_view k = impl_->Name(key);
  if (s.empty()) return false;
  const KeyLookupUtf8 found = impl_->LookUp(s, k);
  return found.value || found.not_utf8;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const std::string_view s = impl_->Name(section);
  const std::string_view k = impl_->Name(key);
  if (s.empty()) return std::nullopt;
  KeyLookupUtf8 found = impl_->LookUp(s, k);
  if (found.not_utf8) throw messages::StoredValueNotUtf8(FromUtf8(k), FromUtf8(s), impl_->file);
  return std::move(found.value);
}

std::string IniFile::GetOr(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
  std::optional<std::string> value = Get(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const String& file = impl_->file;
  if (!IsUtf8(section)) throw messages::NameNotUtf8(FromUtf8(section), file);
  if (!IsUtf8(key)) throw messages::NameNotUtf8(FromUtf8(key), file);
  if (!IsUtf8(value)) throw messages::ValueNotUtf8(FromUtf8(key), FromUtf8(section), file);
  detail::AssignUtf8(impl_->Store(), file, section, key, value);
}

bool IniFile::Remove(std::string_view section, std::string_view key) {
  const std::string_view s = impl_->Name(section);
  const std::string_view k = impl_->Name(key);
  return detail::RemoveKeyLineUtf8(impl_->Store(), impl_->file, s, k);
}

bool IniFile::RemoveSection(std::string_view section) {
  return detail::RemoveSectionUtf8(impl_->Store(), impl_->file, impl_->Name(section));
}

std::string IniFile::Text() const {
  const String& path = impl_->file;
  FileBytes read = impl_->Store().Bytes(path);
  if (read.unreadable) throw messages::FileUnreadable(path, *read.unreadable);
  return std::move(read.bytes);
}

std::string IniFile::ValueText(std::string_view value) {
  if (holdable::BreaksLine(value)) throw messages::ValueBreaksLine(FromUtf8(value));
  return holdable::StoredForm(value);
}

void IniFile::Refresh() { impl_->RaiseUnlessReadable(); }

}  // namespace corvane
