/*
 * Checks that a block and the value it shares live until the maker's hold, given up by Release,
 * and the hold of each part made in it, given up by Block::Delete, are all gone.
 */
#include "core/object_block.hpp"

#include <gtest/gtest.h>

#include <new>

namespace corvane::testing {
namespace {

// What a block shares: tells when it goes.
struct Shared {
  bool* gone = nullptr;
  ~Shared() {
    if (gone) *gone = true;
  }
};

struct Part;
using Block = detail::ObjectBlock<Part, Shared>;

struct Part {
  Block* block_ = nullptr;
  // The destroying form receives the part with its destructor not yet run, so block_ can still be
  // read here.
  static void operator delete(Part* part, std::destroying_delete_t) {
    Block::Delete(part, part->block_);
  }
};

Part* MakeIn(Block& block) {
  return block.MakeNext([](void* where) { return new (where) Part; });
}

// The block goes with the last of its holds, whichever goes last.
TEST(ObjectBlock, LastHoldFreesTheBlockAndWhatItShares) {
  for (const bool maker_goes_first : {true, false}) {
    bool gone = false;
    Block* const block = Block::Make(2);
    block->shared().gone = &gone;
    Part* const first = MakeIn(*block);
    Part* const second = MakeIn(*block);
    EXPECT_TRUE(block->Full());
    EXPECT_EQ(first->block_, block);
    Block::Delete(first, block);
    if (maker_goes_first) block->Release();
    EXPECT_FALSE(gone);
    Block::Delete(second, block);
    if (!maker_goes_first) {
      EXPECT_FALSE(gone);
      block->Release();
    }
    EXPECT_TRUE(gone);
  }
}

TEST(ObjectBlock, ABlockThatMadeNothingGoesWithItsMaker) {
  bool gone = false;
  Block* const block = Block::Make(3);
  block->shared().gone = &gone;
  EXPECT_FALSE(block->Full());
  // A maker function that throws must leave no hold behind, or the single Release below would not
  // free the block.
  EXPECT_THROW(block->MakeNext([](void*) -> Part* { throw std::bad_alloc(); }), std::bad_alloc);
  block->Release();
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace corvane::testing
