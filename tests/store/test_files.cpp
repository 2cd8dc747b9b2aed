/*
 * Reads a fixture whole from the directory named by CORVANE_STORE_FIXTURES and throws when the
 * file is missing.
 */
#include "test_files.hpp"

#include <filesystem>
#include <stdexcept>

namespace corvane::testing {

std::string FixtureBytes(const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(CORVANE_STORE_FIXTURES) / name;
  if (!std::filesystem::exists(file)) throw std::runtime_error("missing fixture " + name);
  return ReadBytes(file);
}

}  // namespace corvane::testing
