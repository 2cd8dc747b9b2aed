#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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

  // Calls f with the index as the dialect reads it: DialectIndex<char> or
  // DialectIndex<char16_t>, made at the first call for the dialect and kept
  // with the document, which another thread may share.
  template <class F>
  decltype(auto) VisitDialect(Dialect dialect, F&& f) const {
    return std::visit(std::forward<F>(f), DialectIndexOf(dialect));
  }

  // The file's bytes after the splice (given in the index's code units);
  // none when they would start with a byte order mark the file lacks, and
  // so read in another encoding.
  std::optional<std::string> Apply(const Splice<char>& splice) const;
  std::optional<std::string> Apply(const Splice<char16_t>& splice) const;

 private:
  using DialectIndexes = std::variant<DialectIndex<char>, DialectIndex<char16_t>>;
  static constexpr std::size_t kDialects = 4;

  const DialectIndexes& DialectIndexOf(Dialect dialect) const;

  std::string bytes_;
  Encoding encoding_;
  std::size_t prefix_size_;  // the byte order mark's bytes
  std::u16string units_;     // the decoded text of a UTF-16 file
  std::variant<Index<char>, Index<char16_t>> index_;
  mutable std::array<std::once_flag, kDialects> dialect_made_;
  mutable std::array<std::unique_ptr<const DialectIndexes>, kDialects> dialect_indexes_;
};

}  // namespace corvane::inifile
