#include "inifile/profile.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/utf8.hpp"

namespace corvane::inifile {

namespace {

// Text in a file's own code units, and back.
template <class Unit>
std::optional<Text<Unit>> Encode(std::u16string_view text);

template <>
std::optional<std::string> Encode<char>(std::u16string_view text) {
  return ToUtf8(text);
}

template <>
std::optional<std::u16string> Encode<char16_t>(std::u16string_view text) {
  return std::u16string(text);
}

String Decode(std::string_view text) { return FromUtf8(text); }
String Decode(std::u16string_view text) { return String(text); }

// Writes the text's code units to put, with room for text.size(); answers their end.
char16_t* DecodeTo(std::string_view text, char16_t* put) { return DecodeUtf8(text, put); }
char16_t* DecodeTo(std::u16string_view text, char16_t* put) {
  return std::copy(text.begin(), text.end(), put);
}

// Appends the decoded text to out, allocating at most once.
template <class Unit>
void AppendDecoded(TextView<Unit> text, String& out) {
  const std::size_t begin = out.size();
  out.resize(begin + text.size());
  char16_t* const put = out.data() + begin;
  if constexpr (sizeof(Unit) == 1) {
    // Names are mostly short and ASCII: widened unit by unit, no call made.
    unsigned char any = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      any |= byte;
      put[i] = byte;
    }
    if (any < 0x80) return;
  }
  out.resize(static_cast<std::size_t>(DecodeTo(text, put) - out.data()));
}

template <class Index>
using UnitOf = typename std::remove_cvref_t<Index>::CodeUnit;

// A name in a file's own code units, for the one call it is given to. Names
// are mostly short and ASCII: those narrow into room on the stack, the rest
// encode. Values and lines, which are kept, go through Encode.
template <class Unit>
class LookupName;

template <>
class LookupName<char> {
 public:
  explicit LookupName(std::u16string_view name) {
    if (name.size() <= sizeof room_ && NarrowedAscii(name)) {
      view_ = std::string_view(room_, name.size());
    } else if ((encoded_ = ToUtf8(name))) {
      view_ = *encoded_;
    }
  }
  LookupName(const LookupName&) = delete;
  LookupName& operator=(const LookupName&) = delete;

  // None when the file's encoding cannot hold the name.
  std::optional<std::string_view> view() const {
    if (!view_) return std::nullopt;
    return view_;
  }

 private:
  static constexpr std::size_t kRoom = 64;  // units of the longest name narrowed on the stack

  // Narrows the name into room_, and answers whether it is all ASCII: one
  // pass that narrows and tests together, four units at a time where a
  // word holds them in order.
  bool NarrowedAscii(std::u16string_view name) {
    constexpr std::uint64_t kNotAscii = 0xFF80FF80FF80FF80;  // in any of four units
    std::uint64_t any = 0;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 4 <= name.size(); i += 4) {
        std::uint64_t units;
        std::memcpy(&units, name.data() + i, sizeof units);
        any |= units;
        // Each unit's low byte beside the one before: pairs, then all four.
        const std::uint64_t pairs = (units | units >> 8) & 0x0000FFFF0000FFFF;
        const auto bytes = static_cast<std::uint32_t>(pairs | pairs >> 16);
        std::memcpy(room_ + i, &bytes, sizeof bytes);
      }
    }
    for (; i < name.size(); ++i) {
      any |= name[i];
      room_[i] = static_cast<char>(name[i]);
    }
    return (any & kNotAscii) == 0;
  }

  char room_[kRoom];
  std::optional<std::string> encoded_;
  std::optional<std::string_view> view_;
};

template <>
class LookupName<char16_t> {
 public:
  explicit LookupName(std::u16string_view name) : view_(name) {}
  std::optional<std::u16string_view> view() const { return view_; }

 private:
  std::u16string_view view_;
};

// A name of the file in UTF-8, or none where UTF-8 cannot give it unchanged.
std::optional<std::string> NameUtf8(std::string_view name) {
  if (!IsUtf8(name)) return std::nullopt;
  return std::string(name);
}
std::optional<std::string> NameUtf8(std::u16string_view name) { return StoredUtf8(name); }

// Adds a listed name to listing, or marks the listing as not UTF-8.
template <class Unit>
void List(TextView<Unit> name, NamesUtf8& listing) {
  if (listing.not_utf8) return;
  if (std::optional<std::string> utf8 = NameUtf8(name)) {
    listing.names.push_back(std::move(*utf8));
  } else {
    listing.not_utf8 = Decode(name);
    listing.names.clear();
  }
}

template <class Unit>
Edit<Unit> Refused() {
  return {EditKind::Unrepresentable, {}};
}

// The edit's change to the document's bytes.
template <class Editor>
Change Changed(const Document& document, const Editor& editor) {
  return document.Visit([&](const auto& index) { return Applied(document, editor(index)); });
}

}  // namespace

std::vector<String> SectionNames(const Document& document) {
  return document.Visit([](const auto& index) {
    std::vector<String> names;
    for (const auto name : index.SectionNames()) names.push_back(Decode(name));
    return names;
  });
}

std::vector<String> KeyNames(const Document& document, const String& section) {
  return document.Visit([&](const auto& index) {
    using Unit = UnitOf<decltype(index)>;
    std::vector<String> names;
    const LookupName<Unit> lookup(section);
    const auto name = lookup.view();
    if (!name) return names;
    const std::optional<std::size_t> found = index.FindSection(*name);
    if (!found) return names;
    names.reserve(index.KeyNameBound(*found));
    index.ForEachKeyName(*found, [&](const auto key) { AppendDecoded(key, names.emplace_back()); });
    return names;
  });
}

void LoadTree(const Document& document, TreeBuilder& builder) {
  document.Visit([&](const auto& index) {
    using View = TextView<UnitOf<decltype(index)>>;
    // Every section's names decode into the same buffers, reused.
    String decoded;
    std::vector<std::size_t> ends;
    std::vector<std::u16string_view> keys;
    // The key names of this section and of the last decoded, as the file
    // spells them: sections mostly repeat the keys of the one before, whose
    // decoded names then serve again.
    std::vector<View> spelt;
    std::vector<View> decoded_spelt;
    builder.Expect(index.SectionCount());
    index.ForEachFirstNamedSection([&](const auto name, std::size_t section) {
      spelt.clear();
      index.ForEachKeyName(section, [&](const View key) { spelt.push_back(key); });
      if (spelt != decoded_spelt) {
        decoded.clear();
        ends.clear();
        for (const View key : spelt) {
          AppendDecoded(key, decoded);
          ends.push_back(decoded.size());
        }
        keys.clear();
        for (std::size_t i = 0; i < ends.size(); ++i) {
          const std::size_t begin = i == 0 ? 0 : ends[i - 1];
          keys.emplace_back(decoded.data() + begin, ends[i] - begin);
        }
        std::swap(spelt, decoded_spelt);
      }
      String section_name;
      AppendDecoded(name, section_name);
      builder.Section(std::move(section_name), keys);
    });
  });
}

NullableString ReadString(const Document& document, const String& section, const String& key) {
  NullableString value = LookUp(document, section, key).value;
  if (value && value->empty()) return std::nullopt;
  return value;
}

KeyLookup LookUp(const Document& document, const String& section, const String& key) {
  return document.Visit([&](const auto& index) -> KeyLookup {
    using Unit = UnitOf<decltype(index)>;
    KeyLookup lookup;
    const LookupName<Unit> section_name(section);
    const LookupName<Unit> key_name(key);
    if (!section_name.view() || !key_name.view()) return lookup;
    // A read by key trims the section's name; the section listing does not.
    const std::optional<std::size_t> found = index.FindSection(Trim(*section_name.view()));
    if (!found) return lookup;
    if (const auto value = index.ReadKey(*found, *key_name.view())) {
      lookup.value = Decode(*value);
      lookup.line_held = true;
    } else {
      lookup.line_held = index.HoldsLineOfKey(*found, *key_name.view());
    }
    return lookup;
  });
}

KeyLookupUtf8 LookUpUtf8(const Document& document, std::string_view section, std::string_view key) {
  return document.Visit([&](const auto& index) -> KeyLookupUtf8 {
    using Unit = UnitOf<decltype(index)>;
    KeyLookupUtf8 lookup;
    const auto read = [&](TextView<Unit> s, TextView<Unit> k) -> std::optional<TextView<Unit>> {
      // A read by key trims the section's name; the section listing does not.
      const std::optional<std::size_t> found = index.FindSection(Trim(s));
      if (!found) return std::nullopt;
      const auto value = index.ReadKey(*found, k);
      lookup.line_held = value || index.HoldsLineOfKey(*found, k);
      return value;
    };
    if constexpr (std::is_same_v<Unit, char>) {
      // The file's own bytes, which the value keeps unless they are no UTF-8.
      const auto value = read(section, key);
      if (!value) return lookup;
      if (IsUtf8(*value)) {
        lookup.value.emplace(*value);
      } else {
        lookup.not_utf8 = true;
      }
    } else {
      const auto value = read(FromUtf8(section), FromUtf8(key));
      if (!value) return lookup;
      lookup.value = StoredUtf8(*value);
      lookup.not_utf8 = !lookup.value;
    }
    return lookup;
  });
}

NamesUtf8 SectionNamesUtf8(const Document& document) {
  return document.Visit([](const auto& index) {
    NamesUtf8 listing;
    listing.names.reserve(index.SectionCount());
    index.ForEachFirstNamedSection([&](const auto name, std::size_t) { List(name, listing); });
    return listing;
  });
}

NamesUtf8 KeyNamesUtf8(const Document& document, std::string_view section) {
  return document.Visit([&](const auto& index) {
    using Unit = UnitOf<decltype(index)>;
    NamesUtf8 listing;
    std::optional<std::size_t> found;
    if constexpr (std::is_same_v<Unit, char>) {
      found = index.FindSection(section);
    } else {
      found = index.FindSection(FromUtf8(section));
    }
    if (!found) return listing;
    listing.section_held = true;
    listing.names.reserve(index.KeyNameBound(*found));
    index.ForEachFirstKeyName(*found, [&](const TextView<Unit> name) { List(name, listing); });
    return listing;
  });
}

Change WriteString(const Document& document, const String& section, const String& key,
                   const NullableString& value) {
  return Changed(document, [&](const auto& index) {
    using Unit = UnitOf<decltype(index)>;
    const LookupName<Unit> section_name(section);
    const LookupName<Unit> key_name(key);
    if (!section_name.view() || !key_name.view()) return Refused<Unit>();
    if (!value) return index.DeleteKey(*section_name.view(), *key_name.view());
    const auto text = Encode<Unit>(*value);
    if (!text) return Edit<Unit>{EditKind::UnrepresentableValue, {}};
    return index.SetKey(*section_name.view(), *key_name.view(), *text);
  });
}

Change WriteStringUtf8(const Document& document, std::string_view section, std::string_view key,
                       std::optional<std::string_view> value) {
  return Changed(document, [&](const auto& index) {
    if constexpr (std::is_same_v<UnitOf<decltype(index)>, char>) {
      return value ? index.SetCheckedKey(section, key, *value) : index.DeleteKey(section, key);
    } else {
      const String s = FromUtf8(section);
      const String k = FromUtf8(key);
      return value ? index.SetCheckedKey(s, k, FromUtf8(*value)) : index.DeleteKey(s, k);
    }
  });
}

template <class Unit>
Change Applied(const Document& document, const Edit<Unit>& edit) {
  if (edit.kind != EditKind::Changed) return {edit.kind, nullptr};
  std::optional<std::string> bytes = document.Apply(edit.splice);
  // Beyond what an index covers the file could not be read back.
  if (!bytes || bytes->size() > kMaxDocumentUnits) return {EditKind::Unrepresentable, nullptr};
  return {EditKind::Changed,
          std::make_shared<const Document>(std::move(*bytes), document, edit.splice),
          edit.adds_key};
}

template Change Applied(const Document& document, const Edit<char>& edit);
template Change Applied(const Document& document, const Edit<char16_t>& edit);

WriteResult AnswerWithoutBytes(EditKind kind) {
  switch (kind) {
    case EditKind::Unrepresentable:
      return WriteResult::CannotRepresent();
    case EditKind::UnrepresentableValue:
      return WriteResult::CannotRepresentValue();
    case EditKind::Held:
      return WriteResult::AlreadyHeld();
    case EditKind::Unchanged:
    case EditKind::Changed:
      break;
  }
  return WriteResult::Ok();
}

Change AddSection(const Document& document, const String& section) {
  return Changed(document, [&](const auto& index) {
    using Unit = UnitOf<decltype(index)>;
    const LookupName<Unit> section_name(section);
    if (!section_name.view()) return Refused<Unit>();
    return index.AddSection(*section_name.view());
  });
}

Change WriteSection(const Document& document, const String& section,
                    const std::optional<std::vector<String>>& lines) {
  return Changed(document, [&](const auto& index) {
    using Unit = UnitOf<decltype(index)>;
    const LookupName<Unit> section_name(section);
    if (!section_name.view()) return Refused<Unit>();
    if (!lines) return index.DeleteSection(*section_name.view());
    std::vector<Text<Unit>> encoded;
    for (const String& line : *lines) {
      auto text = Encode<Unit>(line);
      if (!text) return Refused<Unit>();
      encoded.push_back(std::move(*text));
    }
    const std::vector<TextView<Unit>> views(encoded.begin(), encoded.end());
    return index.ReplaceSection(*section_name.view(), views);
  });
}

}  // namespace corvane::inifile
