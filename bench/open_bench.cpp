// Opening a whole file: through the object model (every name listed, or
// every value read too), the store's own parse under it, inih's bare parse
// and minIni's browse of the same file beside them, and the floor under
// them all: the file read and its lines found.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "workloads.hpp"

namespace {

using corvane::bench::BenchFiles;

// Sets the figures every opening benchmark reports: wall time, MB/s of INI text.
void ReportBytes(benchmark::State& state, const std::filesystem::path& file) {
  state.SetBytesProcessed(state.iterations() * BenchFiles::SizeOf(file));
}

template <std::size_t (*Work)(const std::filesystem::path&),
          corvane::bench::Names kNames = corvane::bench::Names::Short>
void Opening(benchmark::State& state) {
  const auto& file = BenchFiles::Get().Shared(static_cast<int>(state.range(0)), kNames);
  for (auto _ : state) {
    const std::size_t seen = Work(file);
    if (seen == 0) {
      state.SkipWithError("the opening saw nothing");
      break;
    }
    benchmark::DoNotOptimize(seen);
  }
  ReportBytes(state, file);
}

void BM_OpenListNames(benchmark::State& state) { Opening<corvane::bench::OpenAndListTree>(state); }
BENCHMARK(BM_OpenListNames)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_OpenReadValues(benchmark::State& state) { Opening<corvane::bench::OpenAndReadTree>(state); }
BENCHMARK(BM_OpenReadValues)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through the UTF-8 interface: open, then every section's key
// names, or every value.
void BM_IniFileOpenList(benchmark::State& state) {
  Opening<corvane::bench::OpenAndListIniFile>(state);
}
BENCHMARK(BM_IniFileOpenList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_IniFileOpenRead(benchmark::State& state) {
  Opening<corvane::bench::OpenAndReadIniFile>(state);
}
BENCHMARK(BM_IniFileOpenRead)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The floor: the file read and its lines found, which no parse can beat.
void BM_ReadFloor(benchmark::State& state) { Opening<corvane::bench::ReadAndFindLines>(state); }
BENCHMARK(BM_ReadFloor)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same openings of files whose names and values have the lengths and
// characters of real ones.
constexpr auto kRealistic = corvane::bench::Names::Realistic;
void BM_RealisticReadFloor(benchmark::State& state) {
  Opening<corvane::bench::ReadAndFindLines, kRealistic>(state);
}
BENCHMARK(BM_RealisticReadFloor)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
void BM_RealisticOpenListNames(benchmark::State& state) {
  Opening<corvane::bench::OpenAndListTree, kRealistic>(state);
}
BENCHMARK(BM_RealisticOpenListNames)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
void BM_RealisticIniFileOpenList(benchmark::State& state) {
  Opening<corvane::bench::OpenAndListIniFile, kRealistic>(state);
}
BENCHMARK(BM_RealisticIniFileOpenList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
void BM_RealisticOpenReadValues(benchmark::State& state) {
  Opening<corvane::bench::OpenAndReadTree, kRealistic>(state);
}
BENCHMARK(BM_RealisticOpenReadValues)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_RealisticIniFileOpenRead(benchmark::State& state) {
  Opening<corvane::bench::OpenAndReadIniFile, kRealistic>(state);
}
BENCHMARK(BM_RealisticIniFileOpenRead)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_RealisticInihParse(benchmark::State& state) {
  Opening<corvane::bench::InihParse, kRealistic>(state);
}
BENCHMARK(BM_RealisticInihParse)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_InihParse(benchmark::State& state) { Opening<corvane::bench::InihParse>(state); }
BENCHMARK(BM_InihParse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MinIniBrowse(benchmark::State& state) { Opening<corvane::bench::MinIniBrowse>(state); }
BENCHMARK(BM_MinIniBrowse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
