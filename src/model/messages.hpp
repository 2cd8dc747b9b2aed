#pragma once

#include <cstdint>

#include "corvane/errors.hpp"
#include "corvane/text.hpp"

// The library's own errors, each with its source and its description
// composed from the names concerned. The one place these texts live.
namespace corvane::messages {

inline constexpr char16_t kCorvane[] = u"Corvane.clsCorvane";
inline constexpr char16_t kSections[] = u"Corvane.clsSections";
inline constexpr char16_t kKeys[] = u"Corvane.clsKeys";
inline constexpr char16_t kKey[] = u"Corvane.clsKey";
inline constexpr char16_t kHelper[] = u"Corvane.clsHelper";
inline constexpr char16_t kIniFile[] = u"Corvane.IniFile";

Error SectionNotFound(const String& section, const String& path);
Error KeyNotFound(const String& key, const String& section, const String& path);

Error ValueTooLarge(const String& key, const String& section, const String& path);
Error ValueHasIllegalChars(const String& key, const String& section, const String& path);
Error ValueUnrepresentable(const String& key, const String& section, const String& path);
Error WriteFailed(const String& source, std::uint32_t code);

Error SectionExists(const String& section, const String& path);
Error KeyExists(const String& key, const String& section, const String& path);
Error NameHasLineBreaks(const String& source, const String& name, const String& path);
Error SectionNameBlank(const String& name, const String& path);
// Why a key name's line would read as something else.
enum class KeyNameFault { HoldsEquals, StartsHeader, StartsComment };
Error KeyNameReadsOtherwise(const String& name, const String& path, KeyNameFault fault);
Error NameUnrepresentable(const String& source, const String& name, const String& path);

Error FileExists(const String& path);
Error FileMissing(const String& path);
Error PathNotFound(const String& path);
Error BadFileName(const String& path);

Error ByteArrayEncode();
Error ByteArrayDecode(const String& key, const String& section, const String& path,
                      const String& value);

// Text of the UTF-8 interface that is not UTF-8: given by the caller, or
// held by the file in a form UTF-8 cannot give unchanged.
Error NameNotUtf8(const String& name, const String& path);
Error ValueNotUtf8(const String& key, const String& section, const String& path);
Error StoredNameNotUtf8(const String& name, const String& path);
Error StoredValueNotUtf8(const String& key, const String& section, const String& path);

}  // namespace corvane::messages
