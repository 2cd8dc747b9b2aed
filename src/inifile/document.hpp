#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "inifile/dialect_index.hpp"
#include "inifile/index.hpp"

namespace corvane::inifile {

// How a file's bytes hold its text.
enum class Encoding {
  Utf8,        // no byte order mark: UTF-8, or bytes that are not valid UTF-8
  Utf8Bom,     // EF BB BF, kept on write
  Utf16LeBom,  // FF FE, then UTF-16LE code units; written back as such
  Utf16BeBom,  // FE FF, then UTF-16BE code units; written back as such
};

// The bytes of one INI file and their line index. Edits answer the file's
// new bytes, in its own encoding, every untouched byte as it was.
class Document {
 public:
  // bytes must hold no more than kMaxDocumentUnits code units.
  explicit Document(std::string bytes);
  // The document of bytes, which before.Apply(splice) answered: its index
  // follows from before's where the splice keeps within one line (a value
  // replaced), and is parsed anew otherwise.
  Document(std::string bytes, const Document& before, const Splice<char>& splice);
  Document(std::string bytes, const Document& before, const Splice<char16_t>& splice);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& bytes() const { return bytes_; }
  Encoding encoding() const { return encoding_; }

  // Calls f with the index in the file's code units: Index<char> or Index<char16_t>.
  template <class F>
  decltype(auto) Visit(F&& f) const {
    return std::visit(std::forward<F>(f), index_);
  }

  // Calls f with the content as the dialect reads it: DialectIndex<char>
  // or DialectIndex<char16_t>, built at the first call for the dialect and
  // kept with the document, so that every read after it is a look-up.
  template <class F>
  decltype(auto) VisitDialect(Dialect dialect, F&& f) const {
    const auto slot = static_cast<std::size_t>(dialect);
    return Visit([&](const auto& index) -> decltype(auto) {
      using Unit = typename std::remove_cvref_t<decltype(index)>::CodeUnit;
      auto& readings = std::get<DialectReadings<Unit>>(readings_);
      std::call_once(readings_built_[slot], [&] {
        readings[slot] = std::make_unique<const DialectIndex<Unit>>(index, dialect);
      });
      return f(*readings[slot]);
    });
  }

  // The file's bytes after the splice (given in the index's code units);
  // none when they would start with a byte order mark the file lacks, and
  // so read in another encoding.
  std::optional<std::string> Apply(const Splice<char>& splice) const;
  std::optional<std::string> Apply(const Splice<char16_t>& splice) const;

 private:
  std::string bytes_;
  Encoding encoding_;
  std::size_t prefix_size_;  // the byte order mark's bytes
  std::u16string units_;     // the decoded text of a UTF-16 file
  std::variant<Index<char>, Index<char16_t>> index_;
  // Ansible is the last dialect.
  static constexpr std::size_t kDialects = static_cast<std::size_t>(Dialect::Ansible) + 1;
  template <class Unit>
  using DialectReadings = std::array<std::unique_ptr<const DialectIndex<Unit>>, kDialects>;
  mutable std::tuple<DialectReadings<char>, DialectReadings<char16_t>> readings_;
  mutable std::array<std::once_flag, kDialects> readings_built_;
};

}  // namespace corvane::inifile
