// Opening and listing, and opening and reading every value, of PHP's
// php.ini-development in each dialect beside the profile store's own
// reading of it (the Index alone): the dialects' goal is 1.2 times that.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "inifile/dialect_index.hpp"

namespace {

// php-cli's copy, wherever its version puts it; empty when not installed.
std::string PhpIniDevelopment() {
  std::error_code error;
  // A missing directory sets error and yields an end iterator, so the loop is skipped and the
  // result is empty. With several versions installed, the first entry whose file opens wins, in
  // whatever order the directory lists them.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/php", error)) {
    std::ifstream file(entry.path() / "php.ini-development", std::ios::binary);
    if (!file) continue;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  return {};
}

const std::string& Text() {
  // Read once, on the first call, which both benchmarks make before their timed loops, so disk
  // access is never timed.
  static const std::string text = PhpIniDevelopment();
  return text;
}

using corvane::Dialect;
using corvane::inifile::DialectIndex;
using corvane::inifile::Index;

void BM_ProfileIndex(benchmark::State& state) {
  if (Text().empty()) return state.SkipWithError("php.ini-development is not installed");
  const bool read_values = state.range(0) != 0;
  for (auto _ : state) {
    // Built anew in each iteration, so the parse is part of the time.
    const Index<char> index(Text());
    std::size_t found = 0;
    index.ForEachFirstNamedSection([&](std::string_view, std::size_t section) {
      index.ForEachKeyName(section, [&](std::string_view key) {
        // With values:0 each key adds 1 unread; with values:1 it is read and adds 1 only if a
        // value comes back.
        found += read_values ? index.ReadKey(section, key).has_value() : 1;
      });
    });
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ProfileIndex)->ArgName("values")->Arg(0)->Arg(1);

void BM_Dialect(benchmark::State& state) {
  if (Text().empty()) return state.SkipWithError("php.ini-development is not installed");
  const auto dialect = static_cast<Dialect>(state.range(0));
  const bool read_values = state.range(1) != 0;
  for (auto _ : state) {
    const Index<char> index(Text());
    // Works over the Index built just above, so the time includes that parse and compares directly
    // with BM_ProfileIndex at the same values setting.
    const DialectIndex<char> reading(index, dialect);
    std::size_t found = 0;
    for (const std::string_view section : reading.SectionNames()) {
      for (const std::string_view key : reading.KeyNames(section)) {
        found += read_values ? reading.Read(section, key).has_value() : 1;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}
// Four dialects times two settings make eight runs; each dialect travels as an integer and is cast
// back from range(0).
BENCHMARK(BM_Dialect)
    ->ArgNames({"dialect", "values"})
    ->ArgsProduct({{static_cast<int>(Dialect::Profile), static_cast<int>(Dialect::Python),
                    static_cast<int>(Dialect::Php), static_cast<int>(Dialect::Mysql)},
                   {0, 1}});

}  // namespace

BENCHMARK_MAIN();
