/*
 * Makes a directory with a random name under the system's temporary directory, reads and writes
 * whole files in it as raw bytes, and deletes the tree when the object ends. The member reads and
 * writes join the name to the directory and pass the path to the free functions, which also serve
 * paths elsewhere. Text and paths are turned from UTF-8 into the library's strings on the way out.
 */
#include "temp_dir.hpp"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/utf8.hpp"

namespace corvane::testing {

TempDir::TempDir() {
  constexpr int kAttempts = 100;  // names tried before giving up
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::filesystem::path tried = base / ("corvane-test-" + std::to_string(random()));
    // Made only where nothing was: another test's directory is never taken.
    if (std::filesystem::create_directory(tried)) {
      path_ = tried;
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

TempDir::~TempDir() {
  // A test may leave read-only files and directories behind.
  std::error_code ignored;
  // The root comes first, because the walk below cannot list a directory its owner may not read.
  // The error code overloads keep file system errors from being thrown out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // The iterator enters a directory only on the increment, after the loop body has opened its
  // permissions, so nested locked directories are reached too.
  for (auto entry = std::filesystem::recursive_directory_iterator(path_, ignored);
       entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
    std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

String TempDir::Text() const { return Utf16(path_.string()); }
String TempDir::Path(const std::string& name) const { return Utf16((path_ / name).string()); }

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  WriteBytes(path_ / name, bytes);
}
std::string TempDir::Read(const std::string& name) const { return ReadBytes(path_ / name); }

std::string ReadBytes(const std::filesystem::path& file) {
  // Binary mode keeps "\r\n" as two bytes on Windows. A file that cannot be opened gives an empty
  // string, the same as an empty file.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

String Utf16(const std::string& utf8) { return FromUtf8(utf8); }

}  // namespace corvane::testing
