/*
 * Answers listings, reads and edits asked for in UTF-8 from a parsed document whose text may be in
 * either of two code units. Each entry point has the document visit its index for the dialect; the
 * generic lambda takes the unit from the index's type, converts the names to it and turns what it
 * finds back into UTF-8. Listings and reads report text without a UTF-8 form in their result. An
 * edit is first worked out by the index, then applied to the same document to give a Change.
 */
#include "inifile/dialect_calls.hpp"

#include <type_traits>
#include <vector>

#include "core/utf8.hpp"

namespace corvane::inifile {

namespace {

// Text between the faces' UTF-8 and a file's code units.
template <class Unit>
Text<Unit> Units(std::string_view utf8) {
  if constexpr (std::is_same_v<Unit, char>) {
    return std::string(utf8);
  } else {
    return FromUtf8(utf8);
  }
}

std::optional<std::string> Utf8Of(std::string_view text) {
  if (!IsUtf8(text)) return std::nullopt;
  return std::string(text);
}
std::optional<std::string> Utf8Of(std::u16string_view text) { return StoredUtf8(text); }

// All or nothing: the first name without a UTF-8 form drops those gathered so far and is returned
// itself, to be named in an error.
template <class Unit>
NamesUtf8 Listed(const std::vector<TextView<Unit>>& names) {
  NamesUtf8 listing;
  listing.names.reserve(names.size());
  for (const TextView<Unit> name : names) {
    std::optional<std::string> utf8 = Utf8Of(name);
    if (!utf8) {
      if constexpr (std::is_same_v<Unit, char>) {
        return {{}, FromUtf8(name), false, std::nullopt};
      } else {
        return {{}, String(name), false, std::nullopt};
      }
    }
    listing.names.push_back(std::move(*utf8));
  }
  return listing;
}

// The code unit of a DialectIndex.
template <class Index>
struct UnitOfIndex;
template <class Unit>
struct UnitOfIndex<DialectIndex<Unit>> {
  using type = Unit;
};
// In the visitors decltype(index) is a const reference, which the specialisation above does not
// match until the qualifiers are off.
template <class Index>
using UnitOf = typename UnitOfIndex<std::remove_cvref_t<Index>>::type;

}  // namespace

NamesUtf8 SectionNamesIn(const Document& document, Dialect dialect) {
  return document.VisitDialect(dialect, [](const auto& index) {
    NamesUtf8 listing = Listed(index.SectionNames());
    return listing;
  });
}

NamesUtf8 KeyNamesIn(const Document& document, Dialect dialect, std::string_view section) {
  return document.VisitDialect(dialect, [&](const auto& index) {
    using Unit = UnitOf<decltype(index)>;
    const Text<Unit> name = Units<Unit>(section);
    if (!index.HasSection(name)) return NamesUtf8{};
    NamesUtf8 listing = Listed(index.KeyNames(name));
    // Set even when a name was not UTF-8, so the section still counts as present; an absent one
    // has returned above.
    listing.section_held = true;
    return listing;
  });
}

// Where the index gives "1", a flag and "3", values holds "1", an empty optional and "3", and read
// is 2 under Repeats::Last, 0 under Repeats::First.
ValuesUtf8 ValuesIn(const Document& document, Dialect dialect, std::string_view section,
                    std::string_view key) {
  return document.VisitDialect(dialect, [&](const auto& index) {
    using Unit = UnitOf<decltype(index)>;
    ValuesUtf8 found;
    const Text<Unit> s = Units<Unit>(section);
    const Text<Unit> k = Units<Unit>(key);
    const auto all = index.ReadAll(s, k);
    // Leaves read empty, and keeps size() - 1 below from wrapping round.
    if (all.empty()) return found;
    found.values.reserve(all.size());
    for (const DialectValue<Unit>& value : all) {
      if (value.is_flag) {
        found.values.emplace_back();
        continue;
      }
      std::optional<std::string> utf8 = Utf8Of(TextView<Unit>(value.text));
      // One such value refuses the whole read, even if the dialect would take another line.
      if (!utf8) return ValuesUtf8{{}, std::nullopt, true, std::nullopt};
      found.values.push_back(std::move(utf8));
    }
    // A read takes the key's first line or its last, as the dialect has it.
    found.read = RulesOf(dialect).repeats == Repeats::First ? 0 : all.size() - 1;
    return found;
  });
}

Change EditIn(const Document& document, Dialect dialect, const DialectEdit& edit) {
  return document.VisitDialect(dialect, [&](const auto& index) -> Change {
    using Unit = UnitOf<decltype(index)>;
    const Text<Unit> s = Units<Unit>(edit.section);
    const Text<Unit> k = Units<Unit>(edit.key);
    // Owns the converted text that the views below point into.
    std::vector<std::optional<Text<Unit>>> values;
    for (const std::optional<std::string_view>& value : edit.values) {
      values.push_back(value ? std::optional(Units<Unit>(*value)) : std::nullopt);
    }
    // Needs a first value that is present; SetValue tests for a flag before calling it.
    const auto value = [&]() -> TextView<Unit> { return *values.at(0); };
    const Edit<Unit> made = [&]() -> Edit<Unit> {
      switch (edit.kind) {
        case DialectEdit::Kind::SetValue:
          if (!values.at(0)) return index.SetFlag(s, k, edit.uncomment);
          return index.SetValue(s, k, value(), edit.uncomment, edit.spaced);
        case DialectEdit::Kind::AddValue:
          return index.AddValue(s, k, value(), edit.spaced);
        case DialectEdit::Kind::RemoveValue:
          // An absent value is passed as a flag, distinct from a value that is empty text.
          return index.RemoveValue(
              s, k, DialectValue<Unit>{!values.at(0), values.at(0) ? *values.at(0) : Text<Unit>()});
        case DialectEdit::Kind::RemoveKey:
          return index.RemoveKey(s, k);
        case DialectEdit::Kind::SetValues: {
          std::vector<TextView<Unit>> views;
          for (const auto& v : values) views.emplace_back(*v);
          return index.SetValues(s, k, views, edit.spaced);
        }
        case DialectEdit::Kind::RemoveSection:
          return index.RemoveSection(s);
        case DialectEdit::Kind::AddSection:
          return index.AddSection(s);
      }
      return {};
    }();
    return Applied(document, made);
  });
}

}  // namespace corvane::inifile
