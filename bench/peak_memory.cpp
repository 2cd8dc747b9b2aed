// Peak memory of a 100k-section file held open with every key read, through
// the object model (each key's Value) and through the UTF-8 interface, for
// each shape of file: each measurement runs in a fresh child process (this
// program again), and the peak resident set of a child that opens nothing
// is taken off. A child starts with the peak of the process it was started
// from, so this one stays small: another child writes each file. Prints
// JSON for scripts/bench:
//   {"baseline_peak_bytes": ...,
//    "short": {"file_bytes": ..., "tree_bytes": ..., "inifile_bytes": ...},
//    "realistic": {...}}
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "workloads.hpp"

extern char** environ;

namespace {

constexpr int kSections = 100'000;          // the file measured
constexpr long kBytesPerMaxrssUnit = 1024;  // ru_maxrss counts kilobytes on Linux

// What a child does before it ends: writes the file (write-short,
// write-realistic), nothing (baseline), or holds it open and reads every
// key (tree, inifile).
int RunChild(const std::string& mode, const std::filesystem::path& file) {
  if (mode == "write-short") corvane::bench::BenchFiles::WriteIni(file, kSections);
  if (mode == "write-realistic") {
    corvane::bench::BenchFiles::WriteIni(file, kSections, corvane::bench::Names::Realistic);
  }
  if (mode == "tree") return corvane::bench::OpenAndReadKeys(file) != 0 ? 0 : 1;
  if (mode == "inifile") return corvane::bench::OpenAndReadIniFile(file) != 0 ? 0 : 1;
  return mode.starts_with("write-") || mode == "baseline" ? 0 : 2;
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
    const auto& files = corvane::bench::BenchFiles::Get();
    const long baseline = PeakOfChild("baseline", files.PathOf("baseline"));
    std::printf("{\"baseline_peak_bytes\": %ld", baseline);
    for (const char* shape : {"short", "realistic"}) {
      const auto file = files.PathOf(std::to_string(kSections) + "-" + shape);
      PeakOfChild((std::string("write-") + shape).c_str(), file);
      const long tree = PeakOfChild("tree", file) - baseline;
      const long ini = PeakOfChild("inifile", file) - baseline;
      std::printf(", \"%s\": {\"file_bytes\": %lld, \"tree_bytes\": %ld, \"inifile_bytes\": %ld}",
                  shape, static_cast<long long>(corvane::bench::BenchFiles::SizeOf(file)), tree,
                  ini);
    }
    std::printf("}\n");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "peak_memory: %s\n", e.what());
    return 1;
  }
}
