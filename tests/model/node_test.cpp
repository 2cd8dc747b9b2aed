#include "core/node.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

// A tree object that counts how many of its kind were freed.
class Probe final : public Node {
 public:
  Probe(Probe* parent, int& freed) : Node(parent), parent_(parent), freed_(freed) {}
  ~Probe() override { ++freed_; }

  Probe* AddChild() {
    children.emplace_back(new Probe(this, freed_));
    return children.back().get();
  }

  std::vector<Owned<Probe>> children;
  bool dropped_when_unheld = false;  // asks its parent to drop it once unheld

 private:
  void Unheld() override {
    if (!dropped_when_unheld) return;
    std::erase_if(parent_->children, [&](const Owned<Probe>& p) { return p.get() == this; });
  }

  Probe* parent_;
  int& freed_;
};

TEST(Node, RootGoesWithItsLastHoldAndTakesItsUnheldChildren) {
  int freed = 0;
  Ref<Probe> root(new Probe(nullptr, freed));
  root->AddChild()->AddChild();
  Ref<Probe> second = root;
  root = {};
  EXPECT_EQ(freed, 0);
  second = {};
  EXPECT_EQ(freed, 3);
}

TEST(Node, HeldGrandchildKeepsTheWholeChainAlive) {
  int freed = 0;
  Ref<Probe> root(new Probe(nullptr, freed));
  Ref<Probe> grandchild = root->AddChild()->AddChild();
  root = {};
  EXPECT_EQ(freed, 0);
  grandchild = {};
  EXPECT_EQ(freed, 3);
}

TEST(Node, DroppedChildStillHeldLivesOnAndPinsItsParent) {
  int freed = 0;
  Ref<Probe> root(new Probe(nullptr, freed));
  Ref<Probe> child = root->AddChild();
  child->AddChild();
  root->children.clear();  // as a refresh discards its elements
  EXPECT_EQ(freed, 0);
  root = {};
  EXPECT_EQ(freed, 0) << "the held child pins its parent";
  child = {};
  EXPECT_EQ(freed, 3);
}

TEST(Node, DroppedUnheldChildGoesAtOnce) {
  int freed = 0;
  Ref<Probe> root(new Probe(nullptr, freed));
  root->AddChild()->AddChild();
  root->children.clear();
  EXPECT_EQ(freed, 2);
}

TEST(Node, ChildHeldTwiceIsReleasedOnlyByItsLastHold) {
  int freed = 0;
  Ref<Probe> root(new Probe(nullptr, freed));
  Ref<Probe> a = root->AddChild();
  Ref<Probe> b = a;
  root = {};
  a = {};
  EXPECT_EQ(freed, 0);
  b = {};
  EXPECT_EQ(freed, 2);
}

// A child that holds nothing its parent could not make again goes with its
// last hold, while its parent and siblings stay.
TEST(Node, ChildDroppedWhenUnheldGoesWithItsLastHold) {
  int freed = 0;
  Ref<Probe> root(new Probe(nullptr, freed));
  Probe* const sibling = root->AddChild();
  Ref<Probe> child = root->AddChild();
  child->dropped_when_unheld = true;
  Ref<Probe> again = child;
  child = {};
  EXPECT_EQ(freed, 0);
  again = {};
  EXPECT_EQ(freed, 1);
  ASSERT_EQ(root->children.size(), 1u);
  EXPECT_EQ(root->children.front().get(), sibling);
  root = {};
  EXPECT_EQ(freed, 3);
}

}  // namespace
}  // namespace corvane
