#include <algorithm>
#include <optional>
#include <utility>

#include "core/dialect_store.hpp"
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

constexpr std::pair<std::string_view, Dialect> kDialectNames[] = {
    {"profile", Dialect::Profile}, {"python", Dialect::Python},   {"php", Dialect::Php},
    {"mysql", Dialect::Mysql},     {"ansible", Dialect::Ansible},
};

// The names a listing found, in UTF-8; raises where the file cannot be read
// or UTF-8 cannot give a name unchanged.
std::vector<std::string> ListedNames(NamesUtf8 listed, const String& path) {
  if (listed.unreadable) throw messages::FileUnreadable(path, *listed.unreadable);
  if (listed.not_utf8) throw messages::StoredNameNotUtf8(*listed.not_utf8, path);
  return std::move(listed.names);
}

// The style an edit writes a new line in; none: the section's.
std::optional<bool> SpacedAs(Spacing spacing) {
  if (spacing == Spacing::AsFile) return std::nullopt;
  return spacing == Spacing::Spaced;
}

}  // namespace

// Every call goes to the store, which answers from the file as it is then:
// the object holds no names of its own.
struct IniFile::Impl {
  // Opens the path through the services: open takes the file-system steps.
  // Where they fail and mustBeFile, what is there is named (a directory,
  // say): asked only then, so that an opening looks at the path once
  // before the store reads the file.
  template <class Open>
  Impl(std::string_view p, detail::PlatformServices s, Dialect d, bool mustBeFile, Open&& open)
      : path(p), file(FromUtf8(path)), services(std::move(s)), dialect(d) {
    if (!profile()) Dialects();
    try {
      open(detail::Opening(*services.fileSystem), file);
    } catch (const AutomationError&) {
      if (!mustBeFile) throw;
      const std::optional<String> why = services.fileSystem->NotAFile(file);
      if (!why) throw;
      throw messages::NotAFile(file, *why);
    }
    RaiseUnlessReadable();
  }

  // The same file over other services: those of one version of it, held.
  Impl(const Impl& live, detail::PlatformServices held)
      : path(live.path), file(live.file), services(std::move(held)), dialect(live.dialect) {}

  std::string path;
  String file;  // the path as the store takes it, converted once
  detail::PlatformServices services;
  Dialect dialect;

  ProfileStore& Store() const { return *services.store; }
  // The profile functions' own reading goes to the profile store, whose
  // reads and single values each platform has.
  bool profile() const { return dialect == Dialect::Profile; }
  DialectStore& Dialects() const {
    if (!services.dialects) throw messages::DialectUnavailable(DialectName(), file);
    return *services.dialects;
  }
  String DialectName() const { return FromUtf8(IniFile::NameOf(dialect)); }

  ValuesUtf8 Values(std::string_view section, std::string_view key) const {
    ValuesUtf8 found = Dialects().ValuesIn(file, dialect, section, key);
    if (found.unreadable) throw messages::FileUnreadable(file, *found.unreadable);
    if (found.not_utf8) {
      throw messages::StoredValueNotUtf8(FromUtf8(key), FromUtf8(section), file);
    }
    return found;
  }
  NamesUtf8 Keys(std::string_view section) const {
    NamesUtf8 listed = Dialects().KeysIn(file, dialect, section);
    if (listed.unreadable) throw messages::FileUnreadable(file, *listed.unreadable);
    return listed;
  }
  void Edit(DialectEdit edit) const {
    detail::EditUtf8(Dialects(), file, dialect, DialectName(), std::move(edit));
  }

  // Raises unless both names are UTF-8.
  void Utf8Names(std::string_view section, std::string_view key) const {
    if (!IsUtf8(section)) RaiseNameNotUtf8(section);
    if (!IsUtf8(key)) RaiseNameNotUtf8(key);
  }

  // A name the caller gives, trimmed as the file reads names back; raises
  // unless it is UTF-8.
  std::string_view Name(std::string_view name) const {
    if (!IsUtf8(name)) RaiseNameNotUtf8(name);
    return names::Trim(name);
  }

  // Out of the readers' line, so that a read whose names are UTF-8 sets up
  // no exception.
  [[noreturn, gnu::cold, gnu::noinline]] void RaiseNameNotUtf8(std::string_view name) const {
    throw messages::NameNotUtf8(FromUtf8(name), file);
  }

  void RaiseUnlessReadable() const {
    if (const std::optional<StoreFailure> failed = Store().State(file).unreadable) {
      throw messages::FileUnreadable(file, *failed);
    }
  }

  // The services of the file as it is now, held, where the store holds
  // its parse; else these, which then tell what a read finds.
  detail::PlatformServices HeldServices() const {
    std::optional<HeldFile> held = Store().Held(file);
    if (!held) return {services.store, nullptr, services.dialects};
    return {std::move(held->profile), nullptr, std::move(held->dialects)};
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

IniFile IniFile::Open(std::string_view path, Dialect dialect) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), dialect, true,
      [](const detail::Opening& opening, const String& p) { opening.Existing(p); }));
}

IniFile IniFile::Create(std::string_view path, Dialect dialect) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), dialect, false,
      [](const detail::Opening& opening, const String& p) { opening.New(p); }));
}

IniFile IniFile::OpenOrCreate(std::string_view path, Dialect dialect) {
  return IniFile(std::make_unique<Impl>(
      path, detail::MakePlatformServices(), dialect, true,
      [](const detail::Opening& opening, const String& p) { opening.ExistingOrNew(p); }));
}

IniFile IniFile::FromText(std::string_view name, std::string text, Dialect dialect) {
  std::optional<detail::PlatformServices> services = detail::MakeTextServices(std::move(text));
  if (!services) {
    throw messages::FileUnreadable(FromUtf8(name),
                                   {windows_codes::kFileTooLarge, u"File too large"});
  }
  return IniFile(std::make_unique<Impl>(
      name, std::move(*services), dialect, false,
      [](const detail::Opening& opening, const String& p) { opening.Existing(p); }));
}

std::optional<Dialect> IniFile::DialectNamed(std::string_view name) {
  for (const auto& [named, dialect] : kDialectNames) {
    if (named == name) return dialect;
  }
  return std::nullopt;
}

std::string_view IniFile::NameOf(Dialect dialect) {
  for (const auto& [name, named] : kDialectNames) {
    if (named == dialect) return name;
  }
  return {};
}

const std::string& IniFile::Path() const { return impl_->path; }

std::vector<std::string> IniFile::Sections() const {
  if (!impl_->profile()) {
    return ListedNames(impl_->Dialects().SectionsIn(impl_->file, impl_->dialect), impl_->file);
  }
  return ListedNames(impl_->Store().SectionNamesUtf8(impl_->file), impl_->file);
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  const std::string_view s = impl_->Name(section);
  if (!impl_->profile()) return ListedNames(impl_->Keys(s), impl_->file);
  // A blank name is the part before the first header, which is no section.
  if (s.empty()) return {};
  return ListedNames(impl_->Store().KeyNamesUtf8(impl_->file, s), impl_->file);
}

bool IniFile::Has(std::string_view section) const {
  const std::string_view s = impl_->Name(section);
  if (!impl_->profile()) return impl_->Keys(s).section_held;
  if (s.empty()) return false;
  NamesUtf8 listed = impl_->Store().KeyNamesUtf8(impl_->file, s);
  if (listed.unreadable) throw messages::FileUnreadable(impl_->file, *listed.unreadable);
  return listed.section_held;
}

bool IniFile::Has(std::string_view section, std::string_view key) const {
  const std::string_view s = impl_->Name(section);
  const std::string_view k = impl_->Name(key);
  if (!impl_->profile()) return impl_->Values(s, k).read.has_value();
  if (s.empty()) return false;
  const KeyLookupUtf8 found = impl_->LookUp(s, k);
  return found.value || found.not_utf8;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const std::string_view s = impl_->Name(section);
  const std::string_view k = impl_->Name(key);
  if (!impl_->profile()) {
    ValuesUtf8 found = impl_->Values(s, k);
    if (!found.read) return std::nullopt;
    return std::move(found.values[*found.read]).value_or(std::string());
  }
  if (s.empty()) return std::nullopt;
  KeyLookupUtf8 found = impl_->LookUp(s, k);
  if (found.not_utf8) throw messages::StoredValueNotUtf8(FromUtf8(k), FromUtf8(s), impl_->file);
  return std::move(found.value);
}

std::vector<std::pair<std::string, std::string>> IniFile::Items(std::string_view section) const {
  // Every value from one version of the file, at the cost of one look: no
  // key listed whose line another program took away before its value was
  // read, and none read from a later file than the names.
  const IniFile held(std::make_unique<Impl>(*impl_, impl_->HeldServices()));
  std::vector<std::string> keys = held.Keys(section);
  std::vector<std::pair<std::string, std::string>> items;
  items.reserve(keys.size());
  for (std::string& key : keys) {
    if (std::optional<std::string> value = held.Get(section, key)) {
      items.emplace_back(std::move(key), std::move(*value));
    }
  }
  return items;
}

std::vector<std::optional<std::string>> IniFile::GetAll(std::string_view section,
                                                        std::string_view key) const {
  return impl_->Values(impl_->Name(section), impl_->Name(key)).values;
}

bool IniFile::IsFlag(std::string_view section, std::string_view key) const {
  // The profile functions read no flags.
  if (impl_->profile()) return false;
  const ValuesUtf8 found = impl_->Values(impl_->Name(section), impl_->Name(key));
  return found.read && !found.values[*found.read];
}

std::string IniFile::GetOr(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
  std::optional<std::string> value = Get(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value,
                  Uncomment uncomment, Spacing spacing) {
  impl_->Utf8Names(section, key);
  if (!IsUtf8(value)) {
    throw messages::ValueNotUtf8(FromUtf8(key), FromUtf8(section), impl_->file);
  }
  if (impl_->profile() && uncomment == Uncomment::No && spacing == Spacing::AsFile) {
    detail::AssignUtf8(impl_->Store(), impl_->file, section, key, value);
    return;
  }
  impl_->Edit({DialectEdit::Kind::SetValue,
               section,
               key,
               {value},
               uncomment == Uncomment::Yes,
               SpacedAs(spacing)});
}

void IniFile::SetFlag(std::string_view section, std::string_view key, Uncomment uncomment) {
  impl_->Utf8Names(section, key);
  impl_->Edit(
      {DialectEdit::Kind::SetValue, section, key, {std::nullopt}, uncomment == Uncomment::Yes});
}

void IniFile::Add(std::string_view section, std::string_view key, std::string_view value,
                  Spacing spacing) {
  impl_->Utf8Names(section, key);
  if (!IsUtf8(value)) {
    throw messages::ValueNotUtf8(FromUtf8(key), FromUtf8(section), impl_->file);
  }
  impl_->Edit({DialectEdit::Kind::AddValue, section, key, {value}, false, SpacedAs(spacing)});
}

void IniFile::SetAll(std::string_view section, std::string_view key,
                     const std::vector<std::string>& values, Spacing spacing) {
  impl_->Utf8Names(section, key);
  DialectEdit edit{DialectEdit::Kind::SetValues, section, key, {}, false, SpacedAs(spacing)};
  for (const std::string& value : values) {
    if (!IsUtf8(value)) {
      throw messages::ValueNotUtf8(FromUtf8(key), FromUtf8(section), impl_->file);
    }
    edit.values.emplace_back(value);
  }
  impl_->Edit(std::move(edit));
}

bool IniFile::Remove(std::string_view section, std::string_view key) {
  const std::string_view s = impl_->Name(section);
  const std::string_view k = impl_->Name(key);
  if (impl_->profile()) return detail::RemoveKeyLineUtf8(impl_->Store(), impl_->file, s, k);
  if (impl_->Values(s, k).values.empty()) return false;
  impl_->Edit({DialectEdit::Kind::RemoveKey, s, k, {}});
  return true;
}

bool IniFile::Remove(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view s = impl_->Name(section);
  const std::string_view k = impl_->Name(key);
  if (!IsUtf8(value)) throw messages::ValueNotUtf8(FromUtf8(k), FromUtf8(s), impl_->file);
  const ValuesUtf8 found = impl_->Values(s, k);
  if (std::find(found.values.begin(), found.values.end(), value) == found.values.end()) {
    return false;
  }
  impl_->Edit({DialectEdit::Kind::RemoveValue, s, k, {value}});
  return true;
}

bool IniFile::RemoveSection(std::string_view section) {
  const std::string_view s = impl_->Name(section);
  if (impl_->profile()) return detail::RemoveSectionUtf8(impl_->Store(), impl_->file, s);
  if (!impl_->Keys(s).section_held) return false;
  impl_->Edit({DialectEdit::Kind::RemoveSection, s, {}, {}});
  return true;
}

bool IniFile::AddSection(std::string_view section) {
  const std::string_view s = impl_->Name(section);
  if (impl_->Keys(s).section_held) return false;
  impl_->Edit({DialectEdit::Kind::AddSection, s, {}, {}});
  return true;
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
