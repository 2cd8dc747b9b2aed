// A real php.ini (Debian's php.ini-development, which scripts/setup installs
// with php-cli) opened through IniFile in each dialect: every name listed,
// or every value read too, beside the same in the profile functions' own
// reading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "corvane/ini.hpp"

namespace {

using corvane::Dialect;
using corvane::IniFile;

constexpr Dialect kDialects[] = {Dialect::Profile, Dialect::Python, Dialect::Php, Dialect::Mysql};

// The newest PHP's file, none where no PHP is installed.
std::optional<std::filesystem::path> PhpIniDevelopment() {
  std::optional<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/php", error)) {
    const std::filesystem::path file = entry.path() / "php.ini-development";
    if (std::filesystem::is_regular_file(file) && (!found || file > *found)) found = file;
  }
  return found;
}

template <bool kReadValues>
void Opening(benchmark::State& state) {
  static const std::optional<std::filesystem::path> file = PhpIniDevelopment();
  if (!file) {
    state.SkipWithError("no php.ini-development: scripts/setup installs php-cli");
    return;
  }
  const Dialect dialect = kDialects[state.range(0)];
  state.SetLabel(std::string(IniFile::NameOf(dialect)));
  for (auto _ : state) {
    const IniFile ini = IniFile::Open(file->string(), dialect);
    std::size_t seen = 0;
    for (const std::string& section : ini.Sections()) {
      for (const std::string& key : ini.Keys(section)) {
        seen += kReadValues ? ini.GetOr(section, key, "").size() + 1 : key.size();
      }
    }
    benchmark::DoNotOptimize(seen);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(*file)));
}

void BM_PhpIniOpenList(benchmark::State& state) { Opening<false>(state); }
BENCHMARK(BM_PhpIniOpenList)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PhpIniOpenRead(benchmark::State& state) { Opening<true>(state); }
BENCHMARK(BM_PhpIniOpenRead)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
