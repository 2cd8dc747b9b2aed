// Arbitrary file bytes, a dialect and one of its edits: the dialect's
// reading and line editor must not crash or leak, a splice must lie within
// the text, and a value or flag that was set must read back as set.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "inifile/dialect_index.hpp"
#include "require.hpp"

namespace corvane::inifile {
namespace {

enum class Operation {
  SetValue,
  SetFlag,
  AddValue,
  RemoveValue,
  RemoveKey,
  SetValues,
  AddSection,
  RemoveSection,
  kMaxValue = RemoveSection
};

constexpr std::size_t kMaxNameBytes = 16;  // names short enough to collide with the file's
constexpr std::size_t kMaxValues = 4;      // values a list holds

// Every read of the text, so that each runs over whatever it holds.
void ReadAll(const DialectIndex<char>& reading) {
  for (const std::string_view section : reading.SectionNames()) {
    REQUIRE(reading.HasSection(section));
    for (const std::string_view key : reading.KeyNames(section)) {
      REQUIRE(reading.Read(section, key).has_value());
      REQUIRE(!reading.ReadAll(section, key).empty());
    }
  }
}

}  // namespace
}  // namespace corvane::inifile

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvane;
  using namespace corvane::inifile;
  FuzzedDataProvider input(data, size);
  const auto dialect = static_cast<Dialect>(
      input.ConsumeIntegralInRange<int>(0, static_cast<int>(Dialect::Ansible)));
  const auto operation = input.ConsumeEnum<Operation>();
  const bool uncomment = input.ConsumeBool();
  const std::string section = input.ConsumeRandomLengthString(kMaxNameBytes);
  const std::string key = input.ConsumeRandomLengthString(kMaxNameBytes);
  std::vector<std::string> values(input.ConsumeIntegralInRange<std::size_t>(1, kMaxValues));
  for (std::string& value : values) value = input.ConsumeRandomLengthString(kMaxNameBytes);
  const std::string text = input.ConsumeRemainingBytesAsString();
  if (text.size() > kMaxDocumentUnits) return 0;

  const Index<char> index(text);
  const DialectIndex<char> reading(index, dialect);
  ReadAll(reading);
  Edit<char> edit;
  switch (operation) {
    case Operation::SetValue:
      edit = reading.SetValue(section, key, values[0], uncomment);
      break;
    case Operation::SetFlag:
      edit = reading.SetFlag(section, key, uncomment);
      break;
    case Operation::AddValue:
      edit = reading.AddValue(section, key, values[0]);
      break;
    case Operation::RemoveValue:
      edit = reading.RemoveValue(section, key, {false, values[0]});
      break;
    case Operation::RemoveKey:
      edit = reading.RemoveKey(section, key);
      break;
    case Operation::SetValues:
      edit = reading.SetValues(section, key,
                               std::vector<std::string_view>(values.begin(), values.end()));
      break;
    case Operation::AddSection:
      edit = reading.AddSection(section);
      break;
    case Operation::RemoveSection:
      edit = reading.RemoveSection(section);
      break;
  }
  if (edit.kind != EditKind::Changed) return 0;
  REQUIRE(edit.splice.begin <= edit.splice.end && edit.splice.end <= text.size());
  std::string after = text;
  after.replace(edit.splice.begin, edit.splice.end - edit.splice.begin, edit.splice.text);
  const Index<char> reindexed(after);
  const DialectIndex<char> reread(reindexed, dialect);
  ReadAll(reread);
  // The profile rules' writes are the Index's, which read ";k" and bare
  // lines as the platform does: only the other dialects are held to this.
  if (dialect == Dialect::Profile) return 0;
  if (operation == Operation::SetValue) {
    const auto value = reread.Read(section, key);
    REQUIRE(value && !value->is_flag && value->text == values[0]);
  } else if (operation == Operation::SetFlag) {
    const auto value = reread.Read(section, key);
    REQUIRE(value && value->is_flag);
  } else if (operation == Operation::RemoveKey) {
    REQUIRE(!reread.Read(section, key).has_value());
  }
  return 0;
}
