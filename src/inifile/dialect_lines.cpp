#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/dialect_store.hpp"

namespace corvane {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The bytes of the blank (a str.isspace() character) that starts at `at`; 0
// where none does.
std::size_t SpaceAt(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) {
    return lead == ' ' || (lead >= '\t' && lead <= '\r') || (lead >= 0x1c && lead <= 0x1f) ? 1 : 0;
  }
  char32_t point = 0;
  std::size_t length = 0;
  if ((lead & 0xE0) == 0xC0 && at + 1 < s.size()) {
    point = (char32_t(lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
    length = 2;
  } else if ((lead & 0xF0) == 0xE0 && at + 2 < s.size()) {
    point = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(at + 1) & 0x3F) << 6) |
            (byte(at + 2) & 0x3F);
    length = 3;
  } else {
    return 0;
  }
  const bool blank = point == 0x85 || point == 0xA0 || point == 0x1680 ||
                     (point >= 0x2000 && point <= 0x200A) || point == 0x2028 || point == 0x2029 ||
                     point == 0x202F || point == 0x205F || point == 0x3000;
  return blank ? length : 0;
}

// The bytes of the blank that ends at `end`; 0 where none does.
std::size_t SpaceBefore(std::string_view s, std::size_t end) {
  for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
    if (SpaceAt(s, end - length) == length) return length;
  }
  return 0;
}

std::string_view TrimmedEnd(std::string_view s) {
  std::size_t end = s.size();
  while (const std::size_t blank = SpaceBefore(s, end)) end -= blank;
  return s.substr(0, end);
}

std::string_view Trimmed(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const std::size_t blank = SpaceAt(s, begin);
    if (blank == 0) break;
    begin += blank;
  }
  return TrimmedEnd(s.substr(begin));
}

std::size_t CodePoints(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (std::uint8_t(c) & 0xC0) != 0x80; }));
}

// The blanks the line starts with, in code points.
std::size_t IndentOf(std::string_view line) {
  std::size_t at = 0;
  std::size_t points = 0;
  while (at < line.size()) {
    const std::size_t blank = SpaceAt(line, at);
    if (blank == 0) break;
    at += blank;
    ++points;
  }
  return points;
}

// Where an inline comment starts: a prefix at the line's start or after a
// blank. Each round looks at every prefix's next place, and the first
// round that finds one ends the search, as configparser looks.
std::size_t InlineCommentAt(std::string_view line, const std::vector<std::string>& prefixes) {
  std::size_t comment = kNone;
  std::vector<std::pair<std::string_view, std::size_t>> live;  // a prefix, where to look next
  for (const std::string& prefix : prefixes) live.emplace_back(prefix, 0);
  while (comment == kNone && !live.empty()) {
    std::vector<std::pair<std::string_view, std::size_t>> next;
    for (const auto& [prefix, from] : live) {
      const std::size_t at = line.find(prefix, from);
      if (at == std::string_view::npos) continue;
      next.emplace_back(prefix, at + 1);
      if (at == 0 || SpaceBefore(line, at) > 0) comment = std::min(comment, at);
    }
    live = std::move(next);
  }
  return comment;
}

// The section of a header line (trimmed, comment cut): up to its last ']'.
std::optional<std::string_view> HeaderName(std::string_view value) {
  if (value.empty() || value.front() != '[') return std::nullopt;
  const std::size_t close = value.rfind(']');
  if (close == std::string_view::npos || close < 2) return std::nullopt;
  return value.substr(1, close - 1);
}

// Where the first delimiter of the line is and how long it is; at each
// place the delimiters are tried in their order.
std::optional<std::pair<std::size_t, std::size_t>> DelimiterIn(
    std::string_view value, const std::vector<std::string>& delimiters) {
  for (std::size_t at = 0; at <= value.size(); ++at) {
    for (const std::string& delimiter : delimiters) {
      if (value.substr(at).starts_with(delimiter)) return std::pair{at, delimiter.size()};
    }
  }
  return std::nullopt;
}

bool StartsWithAny(std::string_view text, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const std::string& prefix) { return text.starts_with(prefix); });
}

class Reader {
 public:
  explicit Reader(const ConfigparserOptions& options) : options_(options) {}

  // Reads one line, which starts at code point `at`; false where the
  // reading stops.
  bool Read(std::size_t number, std::size_t at, std::string_view line) {
    const std::size_t next = at + CodePoints(line);
    std::size_t comment = InlineCommentAt(line, options_.inline_comment_prefixes);
    if (StartsWithAny(Trimmed(line), options_.comment_prefixes)) comment = 0;
    const std::string_view value = Trimmed(line.substr(0, std::min(comment, line.size())));
    if (value.empty()) {
      if (!options_.empty_lines_in_values) {
        indent_ = kNone;
      } else if (comment == kNone && key_ && key_->value) {
        ++empty_pieces_;
      }
      return true;
    }
    const std::size_t indent = IndentOf(line);
    if (key_ && indent > indent_) {
      Continue(number, next, line, value);
      return true;
    }
    indent_ = indent;
    if (const std::optional<std::string_view> header = HeaderName(value)) {
      reading_.blocks.push_back({std::string(*header), number, at, next, next, {}});
      key_ = nullptr;
      return true;
    }
    if (reading_.blocks.empty()) {
      reading_.no_header = ConfigparserLine{number, std::string(line)};
      return false;
    }
    Key(number, at, next, line, value);
    return true;
  }

  ConfigparserReading Reading() && { return std::move(reading_); }

 private:
  void Key(std::size_t number, std::size_t at, std::size_t next, std::string_view line,
           std::string_view value) {
    const auto offset = [&](std::string_view part) {
      return CodePoints(line.substr(0, static_cast<std::size_t>(part.data() - line.data())));
    };
    const auto delimiter = DelimiterIn(value, options_.delimiters);
    if (!delimiter && !options_.allow_no_value) {
      Bad(number, line);
      return;
    }
    const std::string_view name = TrimmedEnd(value.substr(0, delimiter ? delimiter->first : kNone));
    ConfigparserKey key;
    key.name = std::string(name);
    key.line = number;
    key.begin = at;
    key.end = next;
    key.name_end = offset(name) + CodePoints(name);
    key.value_begin = key.value_end = key.name_end;
    if (delimiter) {
      const std::string_view text = Trimmed(value.substr(delimiter->first + delimiter->second));
      key.value = std::string(text);
      key.value_begin = offset(text);
      key.value_end = key.value_begin + CodePoints(text);
    }
    // A key without a name is an error, yet read (configparser keeps it).
    if (name.empty()) Bad(number, line);
    ConfigparserBlock& block = reading_.blocks.back();
    block.keys.push_back(std::move(key));
    block.after = next;
    key_ = name.empty() ? nullptr : &block.keys.back();
    empty_pieces_ = 0;
  }

  void Continue(std::size_t number, std::size_t next, std::string_view line,
                std::string_view value) {
    // A name alone has no value to continue: an error, not a crash.
    if (!key_->value) {
      Bad(number, line);
      return;
    }
    key_->value->append(empty_pieces_ + 1, '\n').append(value);
    key_->end = next;
    reading_.blocks.back().after = next;
    empty_pieces_ = 0;
  }

  void Bad(std::size_t number, std::string_view line) {
    reading_.bad.push_back({number, std::string(line)});
  }

  const ConfigparserOptions& options_;
  ConfigparserReading reading_;
  // The key that lines indented deeper continue; it stays valid, as a
  // block gets no other key while it is set.
  ConfigparserKey* key_ = nullptr;
  std::size_t indent_ = kNone;
  std::size_t empty_pieces_ = 0;  // blank lines since the key's last piece
};

}  // namespace

ConfigparserReading ReadConfigparser(std::string_view text, const ConfigparserOptions& options) {
  Reader reader(options);
  std::size_t number = 0;
  std::size_t point = 0;
  for (std::size_t at = 0; at < text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string_view line = text.substr(at, end - at);
    if (!reader.Read(number, point, line)) break;
    point += CodePoints(line);
    at = end;
  }
  ConfigparserReading reading = std::move(reader).Reading();
  for (std::size_t i = 0; i < reading.blocks.size(); ++i) {
    reading.blocks[i].end = i + 1 < reading.blocks.size() ? reading.blocks[i + 1].begin : point;
  }
  return reading;
}

}  // namespace corvane
