// Opening a whole file: through the object model (every name listed, or
// every value read too, by name or through each key), through the UTF-8
// interface, the store's own parse under them, inih's bare parse and
// minIni's browse of the same file beside them, and the floor under them
// all: the file read and its lines found. Each opening runs on both shapes
// of file: short names (BM_X) and real ones (BM_RealisticX).
#include <benchmark/benchmark.h>

#include <cstddef>

#include "workloads.hpp"

namespace {

using corvane::bench::BenchFiles;
using corvane::bench::Names;
using Work = std::size_t (*)(const std::filesystem::path&);

// Sets the figures every opening benchmark reports: wall time, MB/s of INI text.
void ReportBytes(benchmark::State& state, const std::filesystem::path& file) {
  state.SetBytesProcessed(state.iterations() * BenchFiles::SizeOf(file));
}

void Opening(benchmark::State& state, Work work, Names names) {
  const auto& file = BenchFiles::Get().Shared(static_cast<int>(state.range(0)), names);
  for (auto _ : state) {
    const std::size_t seen = work(file);
    if (seen == 0) {
      state.SkipWithError("the opening saw nothing");
      break;
    }
    benchmark::DoNotOptimize(seen);
  }
  ReportBytes(state, file);
}

struct Opener {
  const char* name;
  Work work;
};
constexpr Opener kOpeners[] = {
    {"OpenListNames", corvane::bench::OpenAndListTree},
    {"OpenReadValues", corvane::bench::OpenAndReadTree},
    {"OpenReadKeys", corvane::bench::OpenAndReadKeys},
    {"IniFileOpenList", corvane::bench::OpenAndListIniFile},
    {"IniFileOpenRead", corvane::bench::OpenAndReadIniFile},
    {"IniFileOpenItems", corvane::bench::OpenAndReadIniFileItems},
    {"ReadFloor", corvane::bench::ReadAndFindLines},
    {"InihParse", corvane::bench::InihParse},
    {"MinIniBrowse", corvane::bench::MinIniBrowse},
};

void RegisterOpenings() {
  for (const Opener& opener : kOpeners) {
    for (const auto& [prefix, names] :
         {std::pair{"BM_", Names::Short}, std::pair{"BM_Realistic", Names::Realistic}}) {
      const Work work = opener.work;
      const Names shape = names;
      benchmark::RegisterBenchmark(
          (std::string(prefix) + opener.name).c_str(),
          [work, shape](benchmark::State& state) { Opening(state, work, shape); })
          ->Arg(10'000)
          ->Arg(100'000)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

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

}  // namespace

int main(int argc, char** argv) {
  RegisterOpenings();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
