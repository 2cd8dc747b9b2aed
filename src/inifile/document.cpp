/*
 * Keeps a file's raw bytes beside an index of its text, and turns a splice given in text offsets
 * into the bytes of the whole changed file. A byte order mark at the front picks the encoding and
 * is left out of the indexed text; UTF-8 is indexed straight from the bytes, UTF-16 from units
 * decoded out of them. Apply changes nothing in the document: its result goes to a constructor,
 * and passing the old document and the same splice as well lets a UTF-8 index be carried over.
 */
#include "inifile/document.hpp"

namespace corvane::inifile {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

Encoding Detect(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeBom)) return Encoding::Utf16LeBom;
  if (bytes.starts_with(kUtf16BeBom)) return Encoding::Utf16BeBom;
  if (bytes.starts_with(kUtf8Bom)) return Encoding::Utf8Bom;
  // Bytes without a mark, an empty file included, count as UTF-8; nothing here checks that they
  // are well formed.
  return Encoding::Utf8;
}

std::size_t PrefixSize(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8Bom:
      return kUtf8Bom.size();
    case Encoding::Utf16LeBom:
    case Encoding::Utf16BeBom:
      return kUtf16LeBom.size();
    case Encoding::Utf8:
      break;
  }
  return 0;
}

bool IsUtf16(Encoding encoding) {
  return encoding == Encoding::Utf16LeBom || encoding == Encoding::Utf16BeBom;
}

// Which byte of a UTF-16 code unit comes first in the file.
std::size_t LowByteAt(Encoding encoding) { return encoding == Encoding::Utf16BeBom ? 1 : 0; }

// An odd last byte of a UTF-16 file is no code unit: it stays after the text.
std::u16string DecodeUtf16(std::string_view bytes, Encoding encoding) {
  const std::size_t low = LowByteAt(encoding);
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // With low = 0 the bytes 41 00 give 0x0041; with low = 1 the bytes 00 41 do. The casts to
    // unsigned char keep a byte of 0x80 or more from being sign-extended over the other half.
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i + low]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1 - low]) << 8));
  }
  return units;
}

void AppendUtf16(std::string& bytes, std::u16string_view units, Encoding encoding) {
  const bool big_endian = encoding == Encoding::Utf16BeBom;
  for (char16_t unit : units) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes.push_back(big_endian ? high : low);
    bytes.push_back(big_endian ? low : high);
  }
}

std::string Spliced(std::string_view bytes, std::size_t begin, std::size_t end,
                    std::string_view text) {
  std::string result;
  // Needs begin <= end <= bytes.size(), or this subtraction wraps around.
  result.reserve(bytes.size() - (end - begin) + text.size());
  result.append(bytes.substr(0, begin)).append(text).append(bytes.substr(end));
  return result;
}

// The index of text, which is before's text after the splice: made in
// place, and not parsed where the splice keeps the lines.
std::variant<Index<char>, Index<char16_t>> IndexAfter(std::string_view text,
                                                      const Index<char>& before,
                                                      const Splice<char>& splice) {
  if (const std::optional<std::size_t> line = before.LineKeptBy(splice)) {
    return std::variant<Index<char>, Index<char16_t>>(std::in_place_type<Index<char>>, text, before,
                                                      splice, *line);
  }
  return std::variant<Index<char>, Index<char16_t>>(std::in_place_type<Index<char>>, text);
}

}  // namespace

// Each initializer reads members set before it, so the class must declare them in this order: the
// index is built over bytes_ or units_, which have to be filled by then.
Document::Document(std::string bytes)
    : bytes_(std::move(bytes)),
      encoding_(Detect(bytes_)),
      prefix_size_(PrefixSize(encoding_)),
      units_(IsUtf16(encoding_)
                 ? DecodeUtf16(std::string_view(bytes_).substr(prefix_size_), encoding_)
                 : std::u16string()),
      index_(IsUtf16(encoding_)
                 ? std::variant<Index<char>, Index<char16_t>>(std::in_place_type<Index<char16_t>>,
                                                              std::u16string_view(units_))
                 : std::variant<Index<char>, Index<char16_t>>(
                       std::in_place_type<Index<char>>,
                       std::string_view(bytes_).substr(prefix_size_))) {}

// The bytes must be what before.Apply(splice) returned: encoding and prefix are taken over without
// a new look. A UTF-16 before holds the other index type, and std::get would throw.
Document::Document(std::string bytes, const Document& before, const Splice<char>& splice)
    : bytes_(std::move(bytes)),
      encoding_(before.encoding_),
      prefix_size_(before.prefix_size_),
      index_(IndexAfter(std::string_view(bytes_).substr(prefix_size_),
                        std::get<Index<char>>(before.index_), splice)) {}

// A UTF-16 file's units are decoded anew in any case: it is parsed anew.
Document::Document(std::string bytes, const Document&, const Splice<char16_t>&)
    : Document(std::move(bytes)) {}

std::optional<std::string> Document::Apply(const Splice<char>& splice) const {
  std::string result =
      Spliced(bytes_, prefix_size_ + splice.begin, prefix_size_ + splice.end, splice.text);
  // In a file without a mark, an edit at offset 0 can leave bytes at the front that read as one,
  // such as EF BB BF. The result would then be parsed under another encoding, so it is refused.
  if (Detect(result) != encoding_) return std::nullopt;
  return result;
}

std::optional<std::string> Document::Apply(const Splice<char16_t>& splice) const {
  std::string text;
  AppendUtf16(text, splice.text, encoding_);
  // Offsets count code units, two bytes each, after the mark: units 3 to 5 are bytes 8 to 12. The
  // mark itself is never touched, so the encoding needs no second check.
  return Spliced(bytes_, prefix_size_ + 2 * splice.begin, prefix_size_ + 2 * splice.end, text);
}

}  // namespace corvane::inifile
