/*
 * Checks the ordered collection that finds its elements by name in any case. Collection holds
 * finished elements, while LazyCollection also takes bare names and has a factory make their
 * elements on request. The tests follow adding, finding, removing and listing through small
 * collections, which are scanned, and larger ones, which use a hash index; both must behave alike.
 * The last test covers collections filled from one load, which share their names until one of them
 * changes.
 */
#include "core/keyed_collection.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "support.hpp"

namespace corvane::testing {
namespace {

class Element final : public Node {
 public:
  // In the initializer the outer name is the member and the inner one the parameter, which is
  // moved from. Collections receive nothing but the element, so its key has to come from the
  // element itself.
  explicit Element(String name) : Node(nullptr), name(std::move(name)) {}
  const String& Name() const { return name; }
  String name;
};

using Collection = detail::KeyedCollection<Element>;
// A collection that takes names alone too, and makes their elements when asked.
using LazyCollection =
    detail::KeyedCollection<Element, std::function<Owned<Element>(std::u16string_view)>>;
// Passed to each collection and expected back as the source of the errors it raises.
constexpr char16_t kOwner[] = u"Corvane.clsOwner";

// Works for both kinds of collection. A refused name raises out of the loop, so the names after it
// are not added.
template <class C>
void AddAll(C& c, std::initializer_list<const char16_t*> names) {
  for (const char16_t* name : names) c.Add(Owned<Element>(new Element(name)));
}

// Goes through a snapshot of elements, so on a LazyCollection it makes those that are still bare
// names.
template <class C>
std::vector<String> Names(C& c) {
  std::vector<String> names;
  for (const auto& e : c.Snapshot()) names.push_back(e->Name());
  return names;
}

TEST(KeyedCollection, KeepsInsertionOrderAndFindsAnyCase) {
  Collection c(kOwner);
  // The empty name is a key like the others and can be found.
  AddAll(c, {u"Zeta", u"alpha", u"", u"Mid"});
  EXPECT_EQ(Names(c), (std::vector<String>{u"Zeta", u"alpha", u"", u"Mid"}));
  EXPECT_EQ(c.Count(), 4);
  EXPECT_EQ(c.Find(u"ZETA")->Name(), u"Zeta");
  EXPECT_EQ(c.Find(u"ALPHA")->Name(), u"alpha");
  EXPECT_EQ(c.Find(u"")->Name(), u"");
  EXPECT_TRUE(c.Contains(u"mid"));
  // Every letter with a simple case fold, as the store compares names.
  AddAll(c, {u"\u00e9t\u00e9", u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"});
  EXPECT_EQ(c.Find(u"\u00c9T\u00c9")->Name(), u"\u00e9t\u00e9");
  EXPECT_EQ(c.Find(u"\u03b5\u039b\u03bb\u0386\u03b4\u03b1")->Name(),
            u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1");
}

TEST(KeyedCollection, AHashedCollectionFindsAnyCase) {
  // More names than a collection scans: its hash index answers.
  Collection c(kOwner);
  for (char16_t letter = u'a'; letter <= u'z'; ++letter) {
    // Adds 26 names that differ only in their last letter, so an index has to tell them apart
    // while folding the case of the Greek part.
    c.Add(
        Owned<Element>(new Element(u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 " + String(1, letter))));
  }
  EXPECT_EQ(c.Find(u"\u03b5\u039b\u039b\u0386\u0394\u0391 C")->Name(),
            u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 c");
  EXPECT_EQ(RaisedBy([&] { AddAll(c, {u"\u03b5\u03bb\u03bb\u03ac\u03b4\u03b1 Q"}); }).number,
            0x800A01C9u);
}

TEST(KeyedCollection, DuplicateKeyIsRefusedAndChangesNothing) {
  Collection c(kOwner);
  AddAll(c, {u"a", u"b"});
  // Kept so that the element found after the refusal can be shown to be the same one.
  Element* first = c.Find(u"a");
  EXPECT_EQ(RaisedBy([&] { AddAll(c, {u"A"}); }),
            (Raised{0x800A01C9, kOwner,
                    u"This key is already associated with an element of this collection"}));
  EXPECT_EQ(c.Find(u"a"), first);
  EXPECT_EQ(Names(c), (std::vector<String>{u"a", u"b"}));
}

TEST(KeyedCollection, AbsentKeyAnswersWithoutRaising) {
  Collection c(kOwner);
  AddAll(c, {u"a"});
  // Number 0 stands for no error: absence is told by a null pointer, and by false from Remove.
  EXPECT_EQ(RaisedBy([&] { EXPECT_EQ(c.Find(u"b"), nullptr); }).number, 0u);
  EXPECT_EQ(RaisedBy([&] { EXPECT_FALSE(c.Remove(u"b")); }).number, 0u);
  EXPECT_FALSE(c.Contains(u"b"));
  EXPECT_EQ(c.Count(), 1);
  EXPECT_TRUE(c.Remove(u"A"));
  EXPECT_EQ(c.Count(), 0);
}

TEST(KeyedCollection, RemoveKeepsTheOrderOfTheRestAndTheirKeys) {
  Collection c(kOwner);
  AddAll(c, {u"a", u"b", u"c", u"d"});
  c.Remove(u"B");
  EXPECT_EQ(Names(c), (std::vector<String>{u"a", u"c", u"d"}));
  EXPECT_EQ(c.Find(u"d")->Name(), u"d");
  EXPECT_EQ(c.Find(u"c")->Name(), u"c");
  // A removed name is free again, and adding it puts it at the end, not back in its old place.
  AddAll(c, {u"b"});
  EXPECT_EQ(Names(c), (std::vector<String>{u"a", u"c", u"d", u"b"}));
}

// Past a handful of elements lookups go through an index; it must agree
// with the scan on every operation, also as removals shrink it again.
TEST(KeyedCollection, LargeCollectionsBehaveAsSmallOnes) {
  Collection c(kOwner);
  // The expected content in order, changed in step with the collection.
  std::vector<String> names;
  for (int i = 0; i < 40; ++i) {
    const std::string n = "Name" + std::to_string(i);
    names.emplace_back(n.begin(), n.end());
    c.Add(Owned<Element>(new Element(names.back())));
  }
  EXPECT_EQ(c.Find(u"NAME39")->Name(), u"Name39");
  EXPECT_EQ(RaisedBy([&] { AddAll(c, {u"name7"}); }).number, errDuplicateKey.number);
  while (names.size() > 2) {
    // Taking from the middle shifts the positions of what follows, which an index has to keep up
    // with. With 40 names the first to go is Name20, then Name19, then Name21.
    const String removed = names[names.size() / 2];
    c.Remove(removed);
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(names.size() / 2));
    EXPECT_FALSE(c.Contains(removed));
    // Every remaining name is looked up after each removal, so a wrong position shows in the round
    // that causes it.
    for (const String& name : names) ASSERT_EQ(c.Find(name)->Name(), name);
  }
  EXPECT_EQ(Names(c), names);
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_FALSE(c.Contains(u"Name0"));
}

TEST(KeyedCollection, CountOverflowsBeyond32767) {
  Collection c(kOwner);
  // The names "0" to "32766" fill the collection to the largest count a signed 16-bit number can
  // hold.
  for (int i = 0; i < 32767; ++i) {
    const std::string n = std::to_string(i);
    c.Add(Owned<Element>(new Element(String(n.begin(), n.end()))));
  }
  EXPECT_EQ(c.Count(), 32767);
  c.Add(Owned<Element>(new Element(u"one more")));
  // The limit is on reporting the count, not on holding elements: the add before it succeeded, and
  // the snapshot gives all 32768.
  EXPECT_EQ(RaisedBy([&] { c.Count(); }), (Raised{0x800A0006, kOwner, u"Overflow"}));
  EXPECT_EQ(c.Snapshot().size(), 32768u);
}

// Names added alone are made into elements by the factory on first request,
// once; lookups and snapshots then share that element.
TEST(KeyedCollection, NamesAddedAloneAreMadeOnceWhenAskedFor) {
  int made = 0;
  LazyCollection c(kOwner, [&](std::u16string_view name) {
    ++made;
    return Owned<Element>(new Element(String(name)));
  });
  // This overload takes the name alone; AddAll below adds a finished element, so the collection
  // holds both kinds.
  c.Add(String(u"lazy"));
  AddAll(c, {u"made"});
  c.Add(String(u"Other"));
  EXPECT_EQ(c.Count(), 3);
  EXPECT_TRUE(c.Contains(u"OTHER"));
  // Duplicates are refused across both kinds, a bare name against an element and an element
  // against a bare name.
  EXPECT_EQ(RaisedBy([&] { c.Add(String(u"MADE")); }).number, errDuplicateKey.number);
  EXPECT_EQ(RaisedBy([&] { AddAll(c, {u"LAZY"}); }).number, errDuplicateKey.number);
  c.Remove(u"other");
  EXPECT_EQ(made, 0) << "neither counting, testing nor removing makes an element";

  Element* lazy = c.Find(u"LAZY");
  EXPECT_EQ(lazy->Name(), u"lazy");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(c.Find(u"lazy"), lazy);
  EXPECT_EQ(c.Snapshot().front().get(), lazy);
  // "made" came as a finished element and "lazy" was made above, so this listing has nothing left
  // for the factory.
  EXPECT_EQ(Names(c), (std::vector<String>{u"lazy", u"made"}));
  EXPECT_EQ(made, 1);
}

TEST(KeyedCollection, AFailedMakeLeavesTheNameForTheNextRequest) {
  bool fail = true;
  LazyCollection c(kOwner, [&](std::u16string_view name) {
    if (fail) throw std::bad_alloc();
    return Owned<Element>(new Element(String(name)));
  });
  c.Add(String(u"key"));
  EXPECT_THROW(c.Find(u"key"), std::bad_alloc);
  fail = false;
  // The failed request must leave the entry as a bare name in its own spelling, so that a later
  // one in another case can still make "key".
  EXPECT_EQ(c.Find(u"KEY")->Name(), u"key");
}

// Collections loaded together take their names from one load, sharing the
// run of one another's where the names are the same; each change to one
// copies its names first, so that the others keep theirs.
TEST(KeyedCollection, LoadedNamesAreSharedUntilACollectionChanges) {
  const auto make = [](std::u16string_view name) {
    return Owned<Element>(new Element(String(name)));
  };
  // One object passes through all the AddLoaded calls, which is how later collections can find the
  // names of earlier ones.
  detail::LoadedNames load;
  std::vector<std::unique_ptr<LazyCollection>> loaded;
  // The first, second and fourth lists are equal and can share. The fifth repeats names in another
  // case, of which the first spelling is kept: K, k, x, X become K, x.
  const std::vector<std::vector<std::u16string_view>> told = {
      {u"k", u"j"}, {u"k", u"j"}, {u"x"}, {u"k", u"j"}, {u"K", u"k", u"x", u"X"}, {}, {}};
  for (const auto& names : told) {
    loaded.push_back(std::make_unique<LazyCollection>(kOwner, make));
    loaded.back()->AddLoaded(load, names);
  }
  // One sharer gains a name, another loses one, and an empty collection gets its first.
  loaded[1]->Add(String(u"new"));
  loaded[3]->Remove(u"J");
  loaded[6]->Add(String(u"only"));
  std::vector<std::vector<String>> held;
  // Names are listed only after all the changes, so a change that reached shared names would show
  // in the first collection, which was left alone.
  for (const auto& c : loaded) held.push_back(Names(*c));
  EXPECT_EQ(held,
            (std::vector<std::vector<String>>{
                {u"k", u"j"}, {u"k", u"j", u"new"}, {u"x"}, {u"k"}, {u"K", u"x"}, {}, {u"only"}}));
  EXPECT_EQ(loaded[0]->Find(u"J")->Name(), u"j");
  EXPECT_EQ(loaded[4]->HeldName(u"k"), u"K");
}

}  // namespace
}  // namespace corvane::testing
