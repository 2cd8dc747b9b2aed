// One read and one write on an open file, each beside the system call work
// it cannot do without: a read beside one stat() of the file (every read
// must see another program's change) and one look at an inotify instance,
// the least such a check costs, a write beside writing the same bytes
// to a new file in the same directory, fsyncing it and renaming it over.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_files.hpp"
#include "corvane/ini.hpp"

namespace {

using corvane::bench::BenchFiles;
using corvane::bench::LibraryText;

constexpr int kReadSections = 10'000;         // the file the reads go to
constexpr int kReadSection = 5'000;           // the section read, halfway down the file
constexpr int kReadKey = 5;                   // the key read in it
constexpr std::size_t kWriteBytes = 1 << 20;  // about the size of the file written
constexpr int kWriteSection = 7;              // the section written, near the top
constexpr int kWriteKey = 3;                  // the key written in it

// Rewrites the file in place with a longer value for the read key, as another
// program might. The size changes: a rewrite of the same size within one
// tick of the file system's clock is one no status test can see.
void ChangeBehindTheStore(const std::filesystem::path& file) {
  std::string text = corvane::bench::GenerateIni(kReadSections);
  const std::string line = corvane::bench::KeyName(kReadKey) + "=value";
  const std::string section = "[" + corvane::bench::SectionName(kReadSection) + "]\r\n";
  text.replace(text.find(line, text.find(section)), line.size(),
               corvane::bench::KeyName(kReadKey) + "=CHANGED value");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void BM_GetValue(benchmark::State& state) {
  const auto file = BenchFiles::Get().Fresh("get-value", kReadSections);
  const corvane::Ref<corvane::clsCorvane> tree = corvane::bench::OpenTree(file);
  const corvane::String section = LibraryText(corvane::bench::SectionName(kReadSection));
  const corvane::String key = LibraryText(corvane::bench::KeyName(kReadKey));
  for (auto _ : state) benchmark::DoNotOptimize(tree->GetValue(section, key));

  // The figure only counts while the read still sees a change made meanwhile.
  ChangeBehindTheStore(file);
  if (tree->GetValue(section, key).value_or(u"").rfind(u"CHANGED", 0) != 0) {
    state.SkipWithError("GetValue missed a change another program made to the file");
  }
}
BENCHMARK(BM_GetValue)->UseRealTime();

// The same read through the UTF-8 interface, which also tells an empty value
// from a missing key.
void BM_IniFileGet(benchmark::State& state) {
  const auto file = BenchFiles::Get().Fresh("ini-file-get", kReadSections);
  const corvane::IniFile ini = corvane::IniFile::Open(file.string());
  const std::string section = corvane::bench::SectionName(kReadSection);
  const std::string key = corvane::bench::KeyName(kReadKey);
  for (auto _ : state) benchmark::DoNotOptimize(ini.Get(section, key));

  ChangeBehindTheStore(file);
  if (ini.Get(section, key).value_or("").rfind("CHANGED", 0) != 0) {
    state.SkipWithError("IniFile::Get missed a change another program made to the file");
  }
}
BENCHMARK(BM_IniFileGet)->UseRealTime();

// The store alone, reading the same key.
void BM_StoreReadString(benchmark::State& state) {
  const auto& file = BenchFiles::Get().Shared(kReadSections);
  const corvane::String path = LibraryText(file.string());
  const corvane::String section = LibraryText(corvane::bench::SectionName(kReadSection));
  const corvane::String key = LibraryText(corvane::bench::KeyName(kReadKey));
  corvane::posix::PosixProfileStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store.ReadString(path, section, key));
}
BENCHMARK(BM_StoreReadString)->UseRealTime();

void BM_Stat(benchmark::State& state) {
  const auto& file = BenchFiles::Get().Shared(kReadSections);
  struct stat status {};
  for (auto _ : state) {
    if (::stat(file.c_str(), &status) != 0) {
      state.SkipWithError("stat failed");
      break;
    }
    benchmark::DoNotOptimize(status.st_mtim);
  }
}
BENCHMARK(BM_Stat)->UseRealTime();

// The floor of any read that must see another program's change: one
// non-blocking read of an inotify instance watching the file's directory,
// with nothing to read, as each read's freshness look makes.
void BM_WatchLook(benchmark::State& state) {
  const auto& file = BenchFiles::Get().Shared(kReadSections);
  const int instance = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (instance < 0 ||
      ::inotify_add_watch(instance, file.parent_path().c_str(), IN_MODIFY | IN_MOVED_TO) < 0) {
    state.SkipWithError("no inotify watch");
    if (instance >= 0) ::close(instance);
    return;
  }
  alignas(inotify_event) char buffer[4096];
  for (auto _ : state) {
    if (::read(instance, buffer, sizeof buffer) >= 0 || errno != EAGAIN) {
      state.SkipWithError("the idle instance had an event or failed");
      break;
    }
  }
  ::close(instance);
}
BENCHMARK(BM_WatchLook)->UseRealTime();

// Two values of the same length, so that every write changes the file and
// none changes its size.
corvane::String WrittenValue(std::int64_t n) {
  return n % 2 == 0 ? u"written value A" : u"written value B";
}

void BM_SetValue(benchmark::State& state) {
  const auto file =
      BenchFiles::Get().Fresh("set-value", corvane::bench::SectionsForBytes(kWriteBytes));
  const corvane::Ref<corvane::clsCorvane> tree = corvane::bench::OpenTree(file);
  const corvane::String section = LibraryText(corvane::bench::SectionName(kWriteSection));
  const corvane::String key = LibraryText(corvane::bench::KeyName(kWriteKey));
  std::int64_t n = 0;
  for (auto _ : state) tree->SetValue(section, key, WrittenValue(n++));
  state.SetBytesProcessed(state.iterations() * BenchFiles::SizeOf(file));
}
BENCHMARK(BM_SetValue)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store alone, writing the same key.
void BM_StoreWriteString(benchmark::State& state) {
  const auto file =
      BenchFiles::Get().Fresh("write-string", corvane::bench::SectionsForBytes(kWriteBytes));
  const corvane::String path = LibraryText(file.string());
  const corvane::String section = LibraryText(corvane::bench::SectionName(kWriteSection));
  const corvane::String key = LibraryText(corvane::bench::KeyName(kWriteKey));
  corvane::posix::PosixProfileStore store;
  std::int64_t n = 0;
  for (auto _ : state) {
    if (!store.WriteString(path, section, key, WrittenValue(n++)).ok()) {
      state.SkipWithError("WriteString failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * BenchFiles::SizeOf(file));
}
BENCHMARK(BM_StoreWriteString)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under a safe write: the file's bytes to a new file beside it,
// fsync, rename over the file.
void BM_ReplaceFile(benchmark::State& state) {
  const auto file =
      BenchFiles::Get().Fresh("replace", corvane::bench::SectionsForBytes(kWriteBytes));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string temporary = file.string() + ".new";
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
        ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
      state.SkipWithError("replacing the file failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ReplaceFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
