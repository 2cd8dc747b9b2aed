#include "core/holdable.hpp"
#include "core/messages.hpp"
#include "core/model.hpp"
#include "core/name_checks.hpp"
#include "core/names.hpp"
#include "core/opening.hpp"
#include "core/platform.hpp"
#include "core/utf8.hpp"
#include "core/windows_codes.hpp"
#include "corvane/ini.hpp"

namespace corvane {

namespace {

// A name the tree holds, in UTF-8; raises where UTF-8 cannot give it unchanged.
std::string HeldNameUtf8(std::u16string_view name, const String& path) {
  std::optional<std::string> utf8 = StoredUtf8(name);
  if (!utf8) throw messages::StoredNameNotUtf8(String(name), path);
  return std::move(*utf8);
}

std::vector<std::string> NamesOf(const std::vector<std::u16string_view>& held, const String& path) {
  std::vector<std::string> names;
  names.reserve(held.size());
  for (const std::u16string_view name : held) names.push_back(HeldNameUtf8(name, path));
  return names;
}

}  // namespace

struct IniFile::Impl {
  // Opens what open answers for the path through the services, once the
  // path is known to name a file or nothing.
  template <class Open>
  Impl(std::string_view p, detail::PlatformServices s, bool mustBeFile, Open&& open)
      : path(p), services(std::move(s)) {
    const String given = FromUtf8(path);
    if (mustBeFile) {
      if (const std::optional<String> why = services.fileSystem->NotAFile(given)) {
        throw messages::NotAFile(given, *why);
      }
    }
    file = open(detail::Opening(services.store, *services.fileSystem), given);
    RaiseUnlessRead(file->LastLoad());
  }

  std::string path;
  detail::PlatformServices services;
  Ref<clsCorvane> file;

  // A name the caller gives, as given; raises unless it is UTF-8.
  String Given(std::string_view name) const { return FromUtf8(Utf8(name)); }
  // The name as given; raises unless it is UTF-8.
  std::string_view Utf8(std::string_view name) const {
    if (!IsUtf8(name)) throw messages::NameNotUtf8(FromUtf8(name), file->File());
    return name;
  }
  // The same, as the tree holds names: as the file reads them back.
  String Name(std::string_view name) const { return detail::StoredName(Given(name)); }
  // The same, left in UTF-8.
  std::string_view NameUtf8(std::string_view name) const { return names::Trim(Utf8(name)); }

  void RaiseUnlessRead(const FileState& state) const {
    if (state.unreadable) throw messages::FileUnreadable(file->File(), *state.unreadable);
  }

  // The file object, its tree as the file holds it now.
  clsCorvane& Fresh() {
    RaiseUnlessRead(file->RefreshIfChanged());
    return *file;
  }

  // After a removal: the file may hold another section or key of the name
  // (only the first is deleted), which the tree must show again.
  void Reload() {
    file->Sections()->Refresh();
    RaiseUnlessRead(file->LastLoad());
  }
};

IniFile::IniFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;
IniFile::~IniFile() = default;

IniFile IniFile::Open(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), true,
      [](const detail::Opening& opening, const String& p) { return opening.Existing(p); }));
}

IniFile IniFile::Create(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), false,
      [](const detail::Opening& opening, const String& p) { return opening.New(p); }));
}

IniFile IniFile::OpenOrCreate(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), true,
      [](const detail::Opening& opening, const String& p) { return opening.ExistingOrNew(p); }));
}

IniFile IniFile::FromText(std::string_view name, std::string text) {
  std::optional<detail::PlatformServices> services = detail::MakeTextServices(std::move(text));
  if (!services) {
    throw messages::FileUnreadable(FromUtf8(name),
                                   {windows_codes::kFileTooLarge, u"File too large"});
  }
  return IniFile(std::make_unique<Impl>(
      name, std::move(*services), false,
      [](const detail::Opening& opening, const String& p) { return opening.Existing(p); }));
}

const std::string& IniFile::Path() const { return impl_->path; }

std::vector<std::string> IniFile::Sections() const {
  clsCorvane& file = impl_->Fresh();
  return NamesOf(file.Sections()->Names(), file.File());
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  const String name = impl_->Name(section);
  clsCorvane& file = impl_->Fresh();
  if (!file.SectionExists(name)) return {};
  return NamesOf(file.GetSection(name)->Keys()->Names(), file.File());
}

bool IniFile::Has(std::string_view section) const {
  const String name = impl_->Name(section);
  return impl_->Fresh().SectionExists(name);
}

bool IniFile::Has(std::string_view section, std::string_view key) const {
  const String s = impl_->Name(section);
  const String k = impl_->Name(key);
  return impl_->Fresh().KeyExists(s, k);
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  // The names go to the store as given, in UTF-8, trimmed as the file reads them.
  const std::string_view s = impl_->NameUtf8(section);
  const std::string_view k = impl_->NameUtf8(key);
  // A blank name is the part before the first header, which is no section.
  if (s.empty()) return std::nullopt;
  const String& path = impl_->file->File();
  KeyLookupUtf8 found = impl_->services.store->LookUpUtf8(path, s, k);
  if (found.unreadable) throw messages::FileUnreadable(path, *found.unreadable);
  if (found.not_utf8) throw messages::StoredValueNotUtf8(FromUtf8(k), FromUtf8(s), path);
  return std::move(found.value);
}

std::string IniFile::GetOr(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
  std::optional<std::string> value = Get(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view s = impl_->Utf8(section);
  const std::string_view k = impl_->Utf8(key);
  if (!IsUtf8(value)) throw messages::ValueNotUtf8(FromUtf8(k), FromUtf8(s), impl_->file->File());
  impl_->file->AssignUtf8(s, k, value);
}

bool IniFile::Remove(std::string_view section, std::string_view key) {
  const String s = impl_->Name(section);
  const String k = impl_->Name(key);
  return impl_->Fresh().RemoveKeyLine(s, k);
}

bool IniFile::RemoveSection(std::string_view section) {
  const String s = impl_->Name(section);
  clsCorvane& file = impl_->Fresh();
  if (!file.SectionExists(s)) return false;
  file.DeleteSection(s);
  impl_->Reload();
  return true;
}

std::string IniFile::Text() const {
  const String& path = impl_->file->File();
  FileBytes read = impl_->services.store->Bytes(path);
  if (read.unreadable) throw messages::FileUnreadable(path, *read.unreadable);
  return std::move(read.bytes);
}

std::string IniFile::ValueText(std::string_view value) {
  if (holdable::BreaksLine(value)) throw messages::ValueBreaksLine(FromUtf8(value));
  return holdable::StoredForm(value);
}

void IniFile::Refresh() { impl_->Reload(); }

}  // namespace corvane
