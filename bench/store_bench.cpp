// The store's speed: loading a whole tree (names, then every section) and
// one write into a large file, in MB/s of INI text.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "entry/utf8.hpp"
#include "inifile/document.hpp"
#include "posix/profile_store.hpp"

namespace {

constexpr int kKeysPerSection = 8;  // keys of every generated section
constexpr std::size_t kBytesPerMegabyte = 1 << 20;

// Generated files, made once per size in one temporary directory.
class Files {
 public:
  ~Files() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // A file of that many sections; answers its path as the library spells it.
  corvane::String WithSections(int sections) {
    const std::string name = "sections-" + std::to_string(sections) + ".ini";
    const std::filesystem::path file = Dir() / name;
    if (!std::filesystem::exists(file)) {
      std::ofstream out(file, std::ios::binary);
      out << Generate(sections);
    }
    return corvane::FromUtf8(file.string());
  }

  // A file of about that many megabytes.
  corvane::String OfMegabytes(int megabytes) {
    const std::string sample = Generate(1);
    const int sections = static_cast<int>(megabytes * kBytesPerMegabyte / sample.size());
    return WithSections(sections);
  }

  static std::size_t SizeOf(const corvane::String& path) {
    return std::filesystem::file_size(*corvane::ToUtf8(path));
  }

 private:
  static std::string Generate(int sections) {
    std::string text;
    for (int s = 0; s < sections; ++s) {
      text += "[Section " + std::to_string(s) + "]\r\n";
      for (int k = 0; k < kKeysPerSection; ++k) {
        text += "Key" + std::to_string(k) + " = value of key " + std::to_string(k) +
                " in section " + std::to_string(s) + "\r\n";
      }
      text += "\r\n";
    }
    return text;
  }

  const std::filesystem::path& Dir() {
    if (dir_.empty()) {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
      dir_ = pattern;
    }
    return dir_;
  }

  std::filesystem::path dir_;
};

Files files;

void BM_LoadTree(benchmark::State& state) {
  const corvane::String path = files.WithSections(static_cast<int>(state.range(0)));
  std::size_t lines = 0;
  for (auto _ : state) {
    // A new store each time: the load parses the file, once.
    corvane::posix::PosixProfileStore store;
    for (const corvane::String& name : store.SectionNames(path)) {
      lines += store.KeyNames(path, name).size();
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files::SizeOf(path)));
}
BENCHMARK(BM_LoadTree)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The parser alone, over text already in memory: the floor under loading.
void BM_Parse(benchmark::State& state) {
  const corvane::String path = files.WithSections(static_cast<int>(state.range(0)));
  std::ifstream in(*corvane::ToUtf8(path), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (auto _ : state) {
    const corvane::inifile::Document document(bytes);
    benchmark::DoNotOptimize(&document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Parse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteOne(benchmark::State& state) {
  const corvane::String path = files.OfMegabytes(static_cast<int>(state.range(0)));
  corvane::posix::PosixProfileStore store;
  int n = 0;
  for (auto _ : state) {
    const corvane::String value = u"written " + corvane::FromUtf8(std::to_string(++n));
    if (!store.WriteString(path, u"Section 7", u"Key3", value).ok()) {
      state.SkipWithError("write failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files::SizeOf(path)));
}
BENCHMARK(BM_WriteOne)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
