// The collections' enumerators: Next, Skip, Reset and Clone.

#include <gtest/gtest.h>

#include <vector>

#include "client_support.hpp"

namespace corvane::client {
namespace {

// Three sections in a known order, of which the last alone has keys, so one file serves the
// section and the key enumerators.
class Enumerators : public ::testing::Test {
 protected:
  void SetUp() override {
    ini_ = OpenFile(dir_, "[one]\r\n[two]\r\n[three]\r\na=1\r\nb=2\r\n");
    ASSERT_EQ(ini_->get_Sections(sections_.out()), S_OK);
    ComPtr<IUnknown> unknown;
    // The collection hands out a plain IUnknown, as the automation convention for enumerators has
    // it, so the variant enumerator must be queried for.
    ASSERT_EQ(sections_->NewEnum(unknown.out()), S_OK);
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enum_.out())),
              S_OK);
  }

  // Names of what Next gives when asked for `count` at once.
  std::vector<std::wstring> Next(IEnumVARIANT* enumerator, ULONG count, HRESULT expected) {
    std::vector<VARIANT> items(count);
    ULONG fetched = 99;
    EXPECT_EQ(enumerator->Next(count, items.data(), &fetched), expected);
    std::vector<std::wstring> names;
    for (ULONG i = 0; i < fetched; ++i) {
      // The item owns one reference and the query adds another, so clearing the item leaves the
      // section usable.
      EXPECT_EQ(V_VT(&items[i]), VT_DISPATCH);
      ComPtr<_clsSection> section;
      V_DISPATCH(&items[i])->QueryInterface(IID__clsSection,
                                            reinterpret_cast<void**>(section.out()));
      Bstr name;
      section->get_Name(name.out());
      names.push_back(Text(name.get()));
      VariantClear(&items[i]);
    }
    return names;
  }

  // Members are destroyed in reverse order, so the COM objects are released before the directory
  // goes.
  TempDir dir_;
  ComPtr<_clsCorvane> ini_;
  ComPtr<_clsSections> sections_;
  ComPtr<IEnumVARIANT> enum_;
};

using Names = std::vector<std::wstring>;

// Of three sections the first call takes two. The second finds one where two were asked and says
// S_FALSE but still gives it; the third finds none.
TEST_F(Enumerators, NextGivesSeveralAtOnceInCollectionOrder) {
  EXPECT_EQ(Next(enum_.get(), 2, S_OK), (Names{L"one", L"two"}));
  EXPECT_EQ(Next(enum_.get(), 2, S_FALSE), (Names{L"three"}));
  EXPECT_EQ(Next(enum_.get(), 1, S_FALSE), Names{});
}

// The clone starts where the original stands, after "one". The original then takes "two", yet the
// clone still gives "two" and "three". Skipping 5 runs past the end, and Reset leads back to
// "one".
TEST_F(Enumerators, SkipResetAndCloneMoveIndependently) {
  EXPECT_EQ(enum_->Skip(1), S_OK);
  ComPtr<IEnumVARIANT> clone;
  ASSERT_EQ(enum_->Clone(clone.out()), S_OK);
  EXPECT_EQ(Next(enum_.get(), 1, S_OK), Names{L"two"});
  EXPECT_EQ(Next(clone.get(), 3, S_FALSE), (Names{L"two", L"three"}));
  EXPECT_EQ(enum_->Skip(5), S_FALSE);
  EXPECT_EQ(enum_->Reset(), S_OK);
  EXPECT_EQ(Next(enum_.get(), 1, S_OK), Names{L"one"});
}

TEST_F(Enumerators, YieldTheObjectsThatLookupsGive) {
  VARIANT item;
  // COM allows a null count when exactly one item is asked for.
  ASSERT_EQ(enum_->Next(1, &item, nullptr), S_OK);
  // The file says "one", so the lookup ignores case.
  Bstr name = NewBstr(L"ONE");
  ComPtr<_clsSection> looked;
  ASSERT_EQ(sections_->Item(name.out(), looked.out()), S_OK);
  // COM guarantees equal pointers for one object through IUnknown alone, so both are queried for
  // it before comparing.
  ComPtr<IUnknown> a, b;
  V_DISPATCH(&item)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(a.out()));
  looked->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(b.out()));
  EXPECT_EQ(a.get(), b.get());
  VariantClear(&item);
}

TEST_F(Enumerators, OfKeysWalkTheSectionsKeys) {
  Bstr name = NewBstr(L"three");
  ComPtr<_clsSection> section;
  ASSERT_EQ(sections_->Item(name.out(), section.out()), S_OK);
  ComPtr<_clsKeys> keys;
  section->get_Keys(keys.out());
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(keys->NewEnum(unknown.out()), S_OK);
  ComPtr<IEnumVARIANT> keyEnum;
  unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(keyEnum.out()));
  // Room for one more than the section has, so S_FALSE shows the end; the third entry stays unset
  // and is not read.
  VARIANT items[3];
  ULONG fetched = 0;
  EXPECT_EQ(keyEnum->Next(3, items, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  std::vector<std::wstring> names;
  for (ULONG i = 0; i < fetched; ++i) {
    ComPtr<_clsKey> key;
    V_DISPATCH(&items[i])->QueryInterface(IID__clsKey, reinterpret_cast<void**>(key.out()));
    Bstr keyName;
    key->get_Name(keyName.out());
    names.push_back(Text(keyName.get()));
    VariantClear(&items[i]);
  }
  EXPECT_EQ(names, (Names{L"a", L"b"}));
}

}  // namespace
}  // namespace corvane::client
