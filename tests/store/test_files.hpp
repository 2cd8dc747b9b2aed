#pragma once

#include <string>

#include "temp_dir.hpp"

namespace corvane::testing {

// The content of a file under tests/store/fixtures.
std::string FixtureBytes(const std::string& name);

}  // namespace corvane::testing
