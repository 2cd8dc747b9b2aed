// Peak memory of a file opened through the object model: each measurement
// runs in a fresh child process (this program again), and the peak resident
// set of a child that opens nothing is taken off. A child starts with the
// peak of the process it was started from, so this one stays small: another
// child writes the file. Prints JSON for scripts/bench:
//   {"file_bytes": ..., "baseline_peak_bytes": ..., "open_bytes": ..., "list_bytes": ...}
// open_bytes holds the file's tree open; list_bytes has also listed every
// section and key name (which makes the key objects).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_files.hpp"

extern char** environ;

namespace {

constexpr int kSections = 100'000;          // the file measured
constexpr long kBytesPerMaxrssUnit = 1024;  // ru_maxrss counts kilobytes on Linux

// What a child does before it ends.
int RunChild(const std::string& mode, const std::filesystem::path& file) {
  if (mode == "write") corvane::bench::BenchFiles::WriteIni(file, kSections);
  if (mode == "write" || mode == "baseline") return 0;
  const corvane::Ref<corvane::clsCorvane> tree = corvane::bench::OpenTree(file);
  if (mode == "list") {
    std::size_t chars = 0;
    for (const auto& section : tree->Sections()->NewEnum()) {
      for (const auto& key : section->Keys()->NewEnum()) chars += key->Name().size();
    }
    if (chars == 0) return 1;
  }
  return 0;
}

// The peak resident set, in bytes, of this program run again as a child in that mode.
long PeakOfChild(const char* mode, const std::filesystem::path& file) {
  std::vector<char*> argv = {const_cast<char*>("peak_memory"), const_cast<char*>(mode),
                             const_cast<char*>(file.c_str()), nullptr};
  pid_t pid = 0;
  if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start a child");
  }
  int status = 0;
  struct rusage usage {};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(std::string("the child measuring '") + mode + "' failed");
  }
  return usage.ru_maxrss * kBytesPerMaxrssUnit;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3) return RunChild(argv[1], argv[2]);
    const auto file = corvane::bench::BenchFiles::Get().PathOf(std::to_string(kSections));
    PeakOfChild("write", file);
    const long baseline = PeakOfChild("baseline", file);
    const long open = PeakOfChild("open", file) - baseline;
    const long list = PeakOfChild("list", file) - baseline;
    std::printf(
        "{\"file_bytes\": %lld, \"baseline_peak_bytes\": %ld, \"open_bytes\": %ld, "
        "\"list_bytes\": %ld}\n",
        static_cast<long long>(corvane::bench::BenchFiles::SizeOf(file)), baseline, open, list);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "peak_memory: %s\n", e.what());
    return 1;
  }
}
