// The instructions each opening and read costs, as callgrind counts them:
// repeatable whatever else the machine does, unlike a time. Run under
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=DIR/%p.out
// (scripts/bench does); each piece of work is counted alone and dumped
// under its name, which scripts/bench reads back from the dumps. Without
// valgrind it runs the work uncounted, as a check that it works. Given the
// names of groups (10k, 100k, realistic-10k, realistic-100k, calls), it
// counts only those, so that several valgrinds can count side by side.
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workloads.hpp"

namespace {

using corvane::bench::BenchFiles;
using corvane::bench::Names;

constexpr int kReadSections = 10'000;  // the file the single reads go to
constexpr int kReadSection = 5'000;    // the section read, halfway down the file
constexpr int kReadKey = 5;            // the key read in it
constexpr int kSetSections = 10;       // the file a single set goes to: its copy costs little

// Counts the instructions of work alone, under name.
template <class Work>
void Count(const std::string& name, const Work& work) {
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  const auto seen = work();
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name.c_str());
  if (!seen) throw std::runtime_error(name + " saw nothing");
}

using Work = std::size_t (*)(const std::filesystem::path&);
struct Opening {
  const char* name;
  Work work;
  bool large_too;  // counted on the 100k-section file as well: each count there takes valgrind
                   // seconds
};
constexpr Opening kOpenings[] = {
    {"OpenListNames", corvane::bench::OpenAndListTree, true},
    {"IniFileOpenList", corvane::bench::OpenAndListIniFile, true},
    {"ReadFloor", corvane::bench::ReadAndFindLines, true},
    {"MinIniBrowse", corvane::bench::MinIniBrowse, true},
    {"OpenReadValues", corvane::bench::OpenAndReadTree, false},
    {"OpenReadKeys", corvane::bench::OpenAndReadKeys, false},
    {"IniFileOpenRead", corvane::bench::OpenAndReadIniFile, false},
    {"IniFileOpenItems", corvane::bench::OpenAndReadIniFileItems, false},
    {"InihParse", corvane::bench::InihParse, false},
};

// The openings of one file: BM_<opening>/<sections>, BM_Realistic... for real names.
void CountOpenings(int sections, Names names) {
  const auto& file = BenchFiles::Get().Shared(sections, names);
  const std::string prefix = names == Names::Short ? "BM_" : "BM_Realistic";
  for (const Opening& opening : kOpenings) {
    if (sections > kReadSections && !opening.large_too) continue;
    Count(prefix + opening.name + "/" + std::to_string(sections),
          [&] { return opening.work(file); });
  }
}

// Single calls in the steady state: reads of one key, a set of one.
void CountCalls() {
  const auto& file = BenchFiles::Get().Shared(kReadSections);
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
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Each group by its name, in the order counted.
    using Group = std::pair<std::string_view, std::function<void()>>;
    const Group groups[] = {
        {"10k", [] { CountOpenings(10'000, Names::Short); }},
        {"realistic-10k", [] { CountOpenings(10'000, Names::Realistic); }},
        {"100k", [] { CountOpenings(100'000, Names::Short); }},
        {"realistic-100k", [] { CountOpenings(100'000, Names::Realistic); }},
        {"calls", CountCalls},
    };
    const std::vector<std::string_view> asked(argv + 1, argv + argc);
    for (const std::string_view name : asked) {
      if (std::ranges::find(groups, name, &Group::first) == std::end(groups)) {
        throw std::runtime_error("no group " + std::string(name));
      }
    }
    for (const auto& [name, count] : groups) {
      if (asked.empty() || std::ranges::find(asked, name) != asked.end()) count();
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "instruction_counts: %s\n", e.what());
    return 1;
  }
}
