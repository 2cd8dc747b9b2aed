#include "../model/messages.hpp"
#include "corvane/ini.hpp"
#include "corvane/model.hpp"
#include "entry/opening.hpp"
#include "entry/platform.hpp"
#include "entry/utf8.hpp"

namespace corvane {

namespace {

// A name the caller gives, as the tree holds names. Raises unless it is UTF-8.
String GivenName(std::string_view name, const String& path) {
  if (!IsUtf8(name)) throw messages::NameNotUtf8(FromUtf8(name), path);
  return FromUtf8(name);
}

// Text the file holds, as UTF-8; none when UTF-8 cannot give it unchanged
// (an unpaired surrogate, or bytes of the file that are not UTF-8).
std::optional<std::string> StoredText(const String& text) {
  std::optional<std::string> utf8 = ToUtf8(text);
  if (utf8 && !IsUtf8(*utf8)) return std::nullopt;
  return utf8;
}

std::string StoredName(const String& name, const String& path) {
  std::optional<std::string> utf8 = StoredText(name);
  if (!utf8) throw messages::StoredNameNotUtf8(name, path);
  return std::move(*utf8);
}

template <class Element>
std::vector<std::string> NamesOf(const std::vector<Ref<Element>>& elements, const String& path) {
  std::vector<std::string> names;
  names.reserve(elements.size());
  for (const Ref<Element>& element : elements) names.push_back(StoredName(element->Name(), path));
  return names;
}

}  // namespace

struct IniFile::Impl {
  // Opens the file that open answers for the path.
  template <class Open>
  Impl(std::string_view p, Open&& open) : path(p), services(detail::MakePlatformServices()) {
    const detail::Opening opening(services.store, *services.fileSystem);
    file = open(opening, FromUtf8(path));
  }

  std::string path;
  detail::PlatformServices services;
  Ref<clsCorvane> file;

  String Name(std::string_view name) const { return GivenName(name, file->File()); }

  // The section, added to the file when it is not there; added tells
  // whether this call wrote it.
  Ref<clsSection> SectionAdding(const String& section, bool& added) {
    added = false;
    if (file->SectionExists(section)) return file->GetSection(section);
    try {
      Ref<clsSection> written = file->AddNewSection(section);
      added = true;
      return written;
    } catch (const Error& e) {
      if (e.Number() != errSectionExists) throw;
    }
    // Another program added it since the tree was loaded.
    file->Sections()->Refresh();
    return file->GetSection(section);
  }

  // Writes the value of the key, adding it when it is not there.
  void Assign(clsKeys& keys, const String& key, const String& value) {
    try {
      keys.Item(key)->Value(value);
      return;
    } catch (const Error& e) {
      if (e.Number() != errKeyNotFound) throw;
    }
    try {
      keys.Add(key, value);
      return;
    } catch (const Error& e) {
      if (e.Number() != errKeyExists) throw;
    }
    // Another program added it since the keys were loaded.
    keys.Refresh();
    keys.Item(key)->Value(value);
  }
};

IniFile::IniFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;
IniFile::~IniFile() = default;

IniFile IniFile::Open(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, [](const detail::Opening& opening, const String& p) { return opening.Existing(p); }));
}

IniFile IniFile::Create(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, [](const detail::Opening& opening, const String& p) { return opening.New(p); }));
}

IniFile IniFile::OpenOrCreate(std::string_view path) {
  return IniFile(std::make_unique<Impl>(
      path, [](const detail::Opening& opening, const String& p) -> Ref<clsCorvane> {
        // Each step may lose a race with another program creating or
        // deleting the file; errFileExistence then means try the other.
        try {
          return opening.Existing(p);
        } catch (const Error& e) {
          if (e.Number() != errFileExistence) throw;
        }
        try {
          return opening.New(p);
        } catch (const Error& e) {
          if (e.Number() != errFileExistence) throw;
        }
        try {
          return opening.Existing(p);
        } catch (const Error& e) {
          if (e.Number() != errFileExistence) throw;
        }
        // Something that is not a file is there, a directory say.
        throw messages::BadFileName(p);
      }));
}

const std::string& IniFile::Path() const { return impl_->path; }

std::vector<std::string> IniFile::Sections() const {
  return NamesOf(impl_->file->Sections()->NewEnum(), impl_->file->File());
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  const String name = impl_->Name(section);
  if (!impl_->file->SectionExists(name)) return {};
  return NamesOf(impl_->file->GetSection(name)->Keys()->NewEnum(), impl_->file->File());
}

bool IniFile::Has(std::string_view section) const {
  return impl_->file->SectionExists(impl_->Name(section));
}

bool IniFile::Has(std::string_view section, std::string_view key) const {
  return impl_->file->KeyExists(impl_->Name(section), impl_->Name(key));
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const String s = impl_->Name(section);
  const String k = impl_->Name(key);
  if (!impl_->file->KeyExists(s, k)) return std::nullopt;
  // The store reads an empty value as null; the key is there all the same.
  const NullableString value = impl_->file->GetValue(s, k);
  if (!value) return std::string();
  std::optional<std::string> utf8 = StoredText(*value);
  if (!utf8) throw messages::StoredValueNotUtf8(k, s, impl_->file->File());
  return utf8;
}

std::string IniFile::GetOr(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
  std::optional<std::string> value = Get(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const String s = impl_->Name(section);
  const String k = impl_->Name(key);
  if (!IsUtf8(value)) throw messages::ValueNotUtf8(k, s, impl_->file->File());
  const String v = FromUtf8(value);
  bool added = false;
  const Ref<clsKeys> keys = impl_->SectionAdding(s, added)->Keys();
  try {
    impl_->Assign(*keys, k, v);
  } catch (const Error&) {
    // A refused key leaves no new empty section behind.
    if (added) impl_->file->DeleteSection(s);
    throw;
  }
}

bool IniFile::Remove(std::string_view section, std::string_view key) {
  const String s = impl_->Name(section);
  const String k = impl_->Name(key);
  if (!impl_->file->KeyExists(s, k)) return false;
  impl_->file->DeleteKey(s, k);
  return true;
}

bool IniFile::RemoveSection(std::string_view section) {
  const String s = impl_->Name(section);
  if (!impl_->file->SectionExists(s)) return false;
  impl_->file->DeleteSection(s);
  return true;
}

void IniFile::Refresh() { impl_->file->Sections()->Refresh(); }

}  // namespace corvane
