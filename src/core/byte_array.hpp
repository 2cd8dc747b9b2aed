#pragma once

#include <cstdint>
#include <vector>

namespace corvane {

// A byte array as an automation safe array carries it.
struct ByteArray {
  struct Dimension {
    std::int32_t lower = 0;
    std::uint32_t count = 0;  // 0: allocated, upper bound below lower bound
  };
  // Outermost dimension first. Empty: never allocated (no bounds, no storage).
  std::vector<Dimension> dims;
  // Elements in storage order.
  std::vector<std::uint8_t> bytes;

  bool allocated() const { return !dims.empty(); }
};

}  // namespace corvane
