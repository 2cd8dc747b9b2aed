#pragma once

#include <cstdio>
#include <cstdlib>

// A fuzz target's requirement: where it fails, the line says which, and
// the abort makes libFuzzer keep the input.
[[noreturn]] inline void FailedRequirement(int line) {
  std::fprintf(stderr, "requirement of line %d failed\n", line);
  std::abort();
}
#define REQUIRE(condition) \
  if (!(condition)) FailedRequirement(__LINE__)
