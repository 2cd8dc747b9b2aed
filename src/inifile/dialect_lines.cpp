#include "inifile/dialect_lines.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace corvane::inifile {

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

ConfigparserLine LineOf(ConfigparserLine::Kind kind, std::size_t number, std::string_view text) {
  ConfigparserLine line;
  line.kind = kind;
  line.line = number;
  line.end_line = number + 1;
  line.text = std::string(text);
  return line;
}

class Reader {
 public:
  explicit Reader(const ConfigparserOptions& options) : options_(options) {}

  // Reads one line; false where the reading stops.
  bool Read(std::size_t number, std::string_view line) {
    std::size_t comment = InlineCommentAt(line, options_.inline_comment_prefixes);
    if (StartsWithAny(Trimmed(line), options_.comment_prefixes)) comment = 0;
    const std::string_view value = Trimmed(line.substr(0, std::min(comment, line.size())));
    if (value.empty()) {
      if (!options_.empty_lines_in_values) {
        indent_ = kNone;
      } else if (comment == kNone && option_ != kNone && lines_[option_].value) {
        ++empty_pieces_;
      }
      return true;
    }
    const std::size_t indent = IndentOf(line);
    if (in_section_ && option_ != kNone && indent > indent_) {
      Continue(number, line, value);
      return true;
    }
    indent_ = indent;
    if (const std::optional<std::string_view> header = HeaderName(value)) {
      lines_.push_back(LineOf(ConfigparserLine::Kind::Header, number, *header));
      in_section_ = true;
      option_ = kNone;
      return true;
    }
    if (!in_section_) {
      lines_.push_back(LineOf(ConfigparserLine::Kind::NoHeader, number, line));
      return false;
    }
    Option(number, line, value);
    return true;
  }

  std::vector<ConfigparserLine> Lines() && { return std::move(lines_); }

 private:
  void Option(std::size_t number, std::string_view line, std::string_view value) {
    const auto offset = [&](std::string_view part) {
      return CodePoints(line.substr(0, static_cast<std::size_t>(part.data() - line.data())));
    };
    const auto delimiter = DelimiterIn(value, options_.delimiters);
    if (!delimiter && !options_.allow_no_value) {
      Bad(number, line);
      return;
    }
    const std::string_view name = TrimmedEnd(value.substr(0, delimiter ? delimiter->first : kNone));
    ConfigparserLine key = LineOf(ConfigparserLine::Kind::Option, number, name);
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
    lines_.push_back(std::move(key));
    option_ = name.empty() ? kNone : lines_.size() - 1;
    empty_pieces_ = 0;
  }

  void Continue(std::size_t number, std::string_view line, std::string_view value) {
    ConfigparserLine& key = lines_[option_];
    // A name alone has no value to continue: an error, not a crash.
    if (!key.value) {
      Bad(number, line);
      return;
    }
    key.value->append(empty_pieces_ + 1, '\n').append(value);
    key.end_line = number + 1;
    empty_pieces_ = 0;
  }

  void Bad(std::size_t number, std::string_view line) {
    lines_.push_back(LineOf(ConfigparserLine::Kind::Bad, number, line));
  }

  const ConfigparserOptions& options_;
  std::vector<ConfigparserLine> lines_;
  bool in_section_ = false;
  std::size_t option_ = kNone;  // the key that lines indented deeper continue
  std::size_t indent_ = kNone;
  std::size_t empty_pieces_ = 0;  // blank lines since the key's last piece
};

}  // namespace

std::vector<ConfigparserLine> ReadConfigparserLines(std::string_view text,
                                                    const ConfigparserOptions& options) {
  Reader reader(options);
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    if (!reader.Read(number, text.substr(at, end - at))) break;
    at = end;
  }
  return std::move(reader).Lines();
}

}  // namespace corvane::inifile
