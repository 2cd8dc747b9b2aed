// Opening a whole file: through the object model (every name listed, or
// every value read too), the store's own parse under it, and inih's bare
// parse of the same file beside them.
#include <benchmark/benchmark.h>
#include <ini.h>

#include <cstddef>

#include "bench_files.hpp"
#include "corvane/ini.hpp"

namespace {

using corvane::bench::BenchFiles;

// Sets the figures every opening benchmark reports: wall time, MB/s of INI text.
void ReportBytes(benchmark::State& state, const std::filesystem::path& file) {
  state.SetBytesProcessed(state.iterations() * BenchFiles::SizeOf(file));
}

// Opens the file through the object model and hands every key of every
// section to visit, which answers a count of characters it read.
template <class Visit>
void OpenAndVisit(benchmark::State& state, const Visit& visit) {
  const auto& file = BenchFiles::Get().Shared(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const corvane::Ref<corvane::clsCorvane> tree = corvane::bench::OpenTree(file);
    std::size_t chars = 0;
    for (const auto& section : tree->Sections()->NewEnum()) {
      for (const auto& key : section->Keys()->NewEnum()) chars += visit(*tree, *section, *key);
    }
    benchmark::DoNotOptimize(chars);
  }
  ReportBytes(state, file);
}

void BM_OpenListNames(benchmark::State& state) {
  OpenAndVisit(
      state, [](corvane::clsCorvane&, const corvane::clsSection& section,
                const corvane::clsKey& key) { return section.Name().size() + key.Name().size(); });
}
BENCHMARK(BM_OpenListNames)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpenReadValues(benchmark::State& state) {
  OpenAndVisit(state, [](corvane::clsCorvane& tree, const corvane::clsSection& section,
                         const corvane::clsKey& key) {
    return tree.GetValue(section.Name(), key.Name())->size();
  });
}
BENCHMARK(BM_OpenReadValues)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through the UTF-8 interface: open, then every section's key names.
void BM_IniFileOpenList(benchmark::State& state) {
  const auto& file = BenchFiles::Get().Shared(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const corvane::IniFile ini = corvane::IniFile::Open(file.string());
    std::size_t chars = 0;
    for (const std::string& section : ini.Sections()) {
      for (const std::string& key : ini.Keys(section)) chars += section.size() + key.size();
    }
    benchmark::DoNotOptimize(chars);
  }
  ReportBytes(state, file);
}
BENCHMARK(BM_IniFileOpenList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The store alone: a new store's section list reads and parses the file once.
void BM_StoreParse(benchmark::State& state) {
  const auto& file = BenchFiles::Get().Shared(static_cast<int>(state.range(0)));
  const corvane::String path = corvane::bench::LibraryText(file.string());
  for (auto _ : state) {
    corvane::posix::PosixProfileStore store;
    benchmark::DoNotOptimize(store.SectionNames(path).size());
  }
  ReportBytes(state, file);
}
BENCHMARK(BM_StoreParse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// inih's handler that only counts what it is handed.
int CountPair(void* user, const char*, const char*, const char*) {
  ++*static_cast<std::size_t*>(user);
  return 1;
}

void BM_InihParse(benchmark::State& state) {
  const auto& file = BenchFiles::Get().Shared(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::size_t pairs = 0;
    if (ini_parse(file.c_str(), CountPair, &pairs) != 0) {
      state.SkipWithError("inih could not parse the file");
      break;
    }
    benchmark::DoNotOptimize(pairs);
  }
  ReportBytes(state, file);
}
BENCHMARK(BM_InihParse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
