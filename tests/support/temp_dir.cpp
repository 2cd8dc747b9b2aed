#include "temp_dir.hpp"

#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/utf8.hpp"

namespace corvane::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

String TempDir::Text() const { return Utf16(path_.string()); }
String TempDir::Path(const std::string& name) const { return Utf16((path_ / name).string()); }

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  WriteBytes(path_ / name, bytes);
}
std::string TempDir::Read(const std::string& name) const { return ReadBytes(path_ / name); }

std::string ReadBytes(const std::filesystem::path& file) {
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

int RunUnprivileged(const std::function<int()>& body) {
  constexpr uid_t kNobody = 65534;  // the conventional unprivileged user and group
  constexpr int kCannotRun = 255;
  if (::geteuid() != 0) return body();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(kCannotRun);
    }
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kCannotRun;
  return WEXITSTATUS(status);
}

}  // namespace corvane::testing
