// The instructions each opening and read costs, as callgrind counts them:
// repeatable whatever else the machine does, unlike a time. Run under
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=DIR/%p.out
// (scripts/bench does); each piece of work is counted alone and dumped
// under its name, which scripts/bench reads back from the dumps. Without
// valgrind it runs the work uncounted, as a check that it works.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "workloads.hpp"

namespace {

using corvane::bench::BenchFiles;

constexpr int kReadSections = 10'000;  // the file the single reads go to
constexpr int kReadSection = 5'000;    // the section read, halfway down the file
constexpr int kReadKey = 5;            // the key read in it
constexpr int kSetSections = 10;       // the file a single set goes to: its copy costs little

// Counts the instructions of work alone, under name.
template <class Work>
void Count(const char* name, const Work& work) {
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  const auto seen = work();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name);
  if (!seen) throw std::runtime_error(std::string(name) + " saw nothing");
}

}  // namespace

int main() {
  try {
    // The larger file only for how the opening grows: each count there takes
    // valgrind seconds.
    const auto& large = BenchFiles::Get().Shared(100'000);
    Count("BM_OpenListNames/100000", [&] { return corvane::bench::OpenAndListTree(large); });
    const auto& file = BenchFiles::Get().Shared(kReadSections);
    Count("BM_OpenListNames/10000", [&] { return corvane::bench::OpenAndListTree(file); });
    Count("BM_IniFileOpenList/10000", [&] { return corvane::bench::OpenAndListIniFile(file); });
    Count("BM_InihParse/10000", [&] { return corvane::bench::InihParse(file); });
    Count("BM_MinIniBrowse/10000", [&] { return corvane::bench::MinIniBrowse(file); });
    Count("BM_OpenReadValues/10000", [&] { return corvane::bench::OpenAndReadTree(file); });
    Count("BM_IniFileOpenRead/10000", [&] { return corvane::bench::OpenAndReadIniFile(file); });

    const corvane::Ref<corvane::clsCorvane> tree = corvane::bench::OpenTree(file);
    const corvane::String section =
        corvane::bench::LibraryText(corvane::bench::SectionName(kReadSection));
    const corvane::String key = corvane::bench::LibraryText(corvane::bench::KeyName(kReadKey));
    // The first reads arm the watch and learn the section, as the reads of
    // the timed benchmark have long done when it measures.
    tree->GetValue(section, key);
    tree->GetValue(section, key);
    Count("BM_GetValue", [&] { return tree->GetValue(section, key).has_value(); });
    const corvane::IniFile ini = corvane::IniFile::Open(file.string());
    // The names made before, as GetValue's are: only the read is counted.
    const std::string read_section = corvane::bench::SectionName(kReadSection);
    const std::string read_key = corvane::bench::KeyName(kReadKey);
    ini.Get(read_section, read_key);
    ini.Get(read_section, read_key);
    Count("BM_IniFileGet", [&] { return ini.Get(read_section, read_key).has_value(); });

    // A set of a key the file holds, after a first one has learnt the file.
    const auto written = BenchFiles::Get().Fresh("ini-set", kSetSections);
    corvane::IniFile edited = corvane::IniFile::Open(written.string());
    const std::string set_section = corvane::bench::SectionName(kSetSections / 2);
    const std::string set_key = corvane::bench::KeyName(kReadKey);
    edited.Set(set_section, set_key, "first");
    Count("BM_IniFileSet", [&] {
      edited.Set(set_section, set_key, "second");
      return true;
    });
    if (edited.Get(set_section, set_key) != "second") {
      throw std::runtime_error("BM_IniFileSet did not write its value");
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "instruction_counts: %s\n", e.what());
    return 1;
  }
}
