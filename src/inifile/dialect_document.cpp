/*
 * Lets callers who speak UTF-8 read and edit a document whose text may be in either code unit.
 * Each public function passes a generic lambda to WithReading, which calls it with the document's
 * DialectIndex and a converter into that index's units, so an operation is written once for both.
 * Arguments go in through the converter and results come back through AsUtf8, which can fail for
 * UTF-16. An edit comes back from the index as a splice over the old text; the document turns it
 * into bytes and a new Document is made from them, the one passed in staying as it was.
 */
#include "inifile/dialect_document.hpp"

#include "core/utf8.hpp"

namespace corvane::inifile {

namespace {

// UTF-8 in a file's own code units, and back.
std::string_view InUnits(std::string_view text, std::string&) { return text; }
// The unnamed second parameter is there for overload choice alone: the wanted text type picks the
// overload. The char one hands back a view of its input, this one a fresh string.
std::u16string InUnits(std::string_view text, std::u16string&) { return FromUtf8(text); }

std::optional<std::string> AsUtf8(std::string_view text) { return std::string(text); }
std::optional<std::string> AsUtf8(std::u16string_view text) { return ToUtf8(text); }

// A value converts whole or not at all; a flag's empty text goes the same way and keeps its mark.
template <class Unit>
std::optional<DialectRead> AsUtf8(const DialectValue<Unit>& value) {
  std::optional<std::string> text = AsUtf8(TextView<Unit>(value.text));
  if (!text) return std::nullopt;
  return DialectRead{value.is_flag, std::move(*text)};
}

// Calls f with the document's DialectIndex and a converter of UTF-8 into its units.
template <class F>
decltype(auto) WithReading(const Document& document, Dialect dialect, F&& f) {
  return document.VisitDialect(dialect, [&](const auto& reading) -> decltype(auto) {
    using Unit = typename std::remove_cvref_t<decltype(reading)>::CodeUnit;
    // The converter returns text that owns its units, so a temporary made from it lasts through
    // the call it is passed to.
    return f(reading, [](std::string_view text) {
      Text<Unit> tag;
      return Text<Unit>(InUnits(text, tag));
    });
  });
}

template <class Names>
std::vector<std::string> Utf8Names(const Names& names) {
  std::vector<std::string> out;
  for (const auto name : names) {
    if (std::optional<std::string> text = AsUtf8(name)) out.push_back(std::move(*text));
  }
  return out;
}

}  // namespace

std::vector<std::string> DialectSectionNames(const Document& document, Dialect dialect) {
  return WithReading(document, dialect,
                     [](const auto& reading, auto) { return Utf8Names(reading.SectionNames()); });
}

std::vector<std::string> DialectKeyNames(const Document& document, Dialect dialect,
                                         std::string_view section) {
  return WithReading(document, dialect, [&](const auto& reading, auto units) {
    return Utf8Names(reading.KeyNames(units(section)));
  });
}

std::optional<DialectRead> DialectReadKey(const Document& document, Dialect dialect,
                                          std::string_view section, std::string_view key) {
  return WithReading(document, dialect,
                     [&](const auto& reading, auto units) -> std::optional<DialectRead> {
                       // The converted names die at the end of this statement; the value holds its
                       // own text and is still good below.
                       const auto value = reading.Read(units(section), units(key));
                       if (!value) return std::nullopt;
                       return AsUtf8(*value);
                     });
}

std::vector<DialectRead> DialectReadAll(const Document& document, Dialect dialect,
                                        std::string_view section, std::string_view key) {
  return WithReading(document, dialect, [&](const auto& reading, auto units) {
    std::vector<DialectRead> values;
    for (const auto& value : reading.ReadAll(units(section), units(key))) {
      if (std::optional<DialectRead> text = AsUtf8(value)) values.push_back(std::move(*text));
    }
    return values;
  });
}

Change ApplyDialectEdit(const Document& document, Dialect dialect, const DialectEdit& edit) {
  return WithReading(document, dialect, [&](const auto& reading, auto units) -> Change {
    using Unit = typename std::remove_cvref_t<decltype(reading)>::CodeUnit;
    // Section, key and values are kept in named variables because the index takes views of them,
    // and SetValues a whole vector of views into this one.
    const Text<Unit> section = units(edit.section);
    const Text<Unit> key = units(edit.key);
    std::vector<Text<Unit>> values;
    for (const std::string_view value : edit.values) values.push_back(units(value));
    const bool needs_value = edit.kind == DialectEdit::Kind::SetValue ||
                             edit.kind == DialectEdit::Kind::AddValue ||
                             edit.kind == DialectEdit::Kind::RemoveValue;
    // These three kinds read values[0], so an empty list has to stop here. SetValues may have
    // none: it then removes the key's lines.
    if (needs_value && values.empty()) return {EditKind::UnrepresentableValue, nullptr};
    Edit<Unit> change;
    switch (edit.kind) {
      case DialectEdit::Kind::SetValue:
        change = reading.SetValue(section, key, values[0], edit.uncomment);
        break;
      case DialectEdit::Kind::SetFlag:
        change = reading.SetFlag(section, key, edit.uncomment);
        break;
      case DialectEdit::Kind::AddValue:
        change = reading.AddValue(section, key, values[0]);
        break;
      case DialectEdit::Kind::RemoveValue:
        change = reading.RemoveValue(section, key, {false, values[0]});
        break;
      case DialectEdit::Kind::RemoveFlag:
        // A flag line reads as {true, {}}, so this matches flags and leaves a line such as "k="
        // alone, though its text is empty too.
        change = reading.RemoveValue(section, key, {true, {}});
        break;
      case DialectEdit::Kind::RemoveKey:
        change = reading.RemoveKey(section, key);
        break;
      case DialectEdit::Kind::SetValues:
        change = reading.SetValues(section, key,
                                   std::vector<TextView<Unit>>(values.begin(), values.end()));
        break;
      case DialectEdit::Kind::AddSection:
        change = reading.AddSection(section);
        break;
      case DialectEdit::Kind::RemoveSection:
        change = reading.RemoveSection(section);
        break;
    }
    // Any other kind ends here with no document, and its splice is not applied.
    if (change.kind != EditKind::Changed) return {change.kind, nullptr};
    std::optional<std::string> bytes = document.Apply(change.splice);
    // Beyond what an index covers the file could not be read back.
    if (!bytes || bytes->size() > kMaxDocumentUnits) return {EditKind::Unrepresentable, nullptr};
    return {EditKind::Changed,
            std::make_shared<const Document>(std::move(*bytes), document, change.splice),
            change.adds_key};
  });
}

}  // namespace corvane::inifile
