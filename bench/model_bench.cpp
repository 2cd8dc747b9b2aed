// Opening a file's whole tree through the object model, against the store's
// own load of the same file (names, then every section).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "corvane/helper.hpp"
#include "entry/utf8.hpp"
#include "posix/file_system.hpp"
#include "posix/profile_store.hpp"

namespace {

using corvane::String;

// Keys in every generated section.
constexpr int kKeysPerSection = 10;

// A generated file of that many sections, made once per size and removed at exit.
class GeneratedFile {
 public:
  explicit GeneratedFile(int sections) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so after the call pattern holds the name of the directory
    // really made.
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    // The stream closes when the constructor ends, so the text is on file before Bytes() or an
    // opening looks at it.
    std::ofstream out(dir_ / "bench.INI", std::ios::binary);
    for (int s = 0; s < sections; ++s) {
      // Section 3 starts with [section3], and its key 4 reads key4=value 3.4, so no two sections
      // hold the same values.
      out << "[section" << s << "]\r\n";
      for (int k = 0; k < kKeysPerSection; ++k)
        out << "key" << k << "=value " << s << '.' << k << "\r\n";
    }
  }
  ~GeneratedFile() { std::filesystem::remove_all(dir_); }

  String Directory() const { return corvane::FromUtf8(dir_.string()); }
  String Path() const { return Directory() + u"\\bench.INI"; }
  std::int64_t Bytes() const {
    return static_cast<std::int64_t>(std::filesystem::file_size(dir_ / "bench.INI"));
  }

  static const GeneratedFile& OfSize(int sections) {
    static std::map<int, GeneratedFile> files;
    // try_emplace builds the object inside the map, and only for a new size. A temporary copied in
    // would delete the directory as it died. Map nodes stay put, so the reference stays valid
    // while other sizes are added.
    return files.try_emplace(sections, sections).first->second;
  }

 private:
  std::filesystem::path dir_;
};

corvane::Ref<corvane::clsCorvane> OpenFresh(const GeneratedFile& file) {
  // A fresh store each time, so every opening parses the file once.
  corvane::clsHelper helper(std::make_shared<corvane::posix::PosixProfileStore>(),
                            std::make_shared<corvane::posix::PosixFileSystem>());
  String name = u"bench.INI";
  return helper.OpenExisting(name, file.Directory());
}

void StoreLoad(benchmark::State& state) {
  // The argument is the number of sections. Fetching the file before the loop keeps its generation
  // out of the timing.
  const GeneratedFile& file = GeneratedFile::OfSize(static_cast<int>(state.range(0)));
  const String path = file.Path();
  for (auto _ : state) {
    // Made inside the loop, so that no iteration can reuse what an earlier one's store has parsed.
    corvane::posix::PosixProfileStore store;
    std::size_t lines = 0;
    for (const String& name : store.SectionNames(path)) lines += store.KeyNames(path, name).size();
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * file.Bytes());
}

void ModelOpen(benchmark::State& state) {
  const GeneratedFile& file = GeneratedFile::OfSize(static_cast<int>(state.range(0)));
  // The returned tree is a temporary that ends with the statement, so letting go of it is timed
  // too.
  for (auto _ : state) benchmark::DoNotOptimize(OpenFresh(file));
  state.SetBytesProcessed(state.iterations() * file.Bytes());
}

void ModelOpenAndReadEveryValue(benchmark::State& state) {
  const GeneratedFile& file = GeneratedFile::OfSize(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    corvane::Ref<corvane::clsCorvane> tree = OpenFresh(file);
    std::size_t chars = 0;
    for (const auto& section : tree->Sections()->NewEnum()) {
      for (const auto& key : section->Keys()->NewEnum()) {
        // Looks each value up by name: 10,000 sections of ten keys make 100,000 lookups per
        // iteration. The dereference relies on every listed key still having a value in the file.
        chars += tree->GetValue(section->Name(), key->Name())->size();
      }
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(state.iterations() * file.Bytes());
}

BENCHMARK(StoreLoad)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelOpen)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ModelOpenAndReadEveryValue)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
