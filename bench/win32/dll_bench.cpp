// Corvane.dll as a script drives it, timed in one run under Wine: opening a
// file, against opening it and walking every section and key name
// (For Each over Sections and each section's Keys, reading Name), and one
// GetValue. Every member is reached as cscript reaches it: GetIDsOfNames,
// then IDispatch::Invoke with the script's variables passed by reference.
//
//   dll_bench <Corvane.dll> [--quick]
//
// Prints medians, and as the goal's ratio the median of the ratios of the
// runs side by side; exits 1 only when a call fails or the walk misses a
// name, never because the goal is not met. --quick walks a small file once,
// as a check that the benchmark still works.

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "Corvane.h"
#include "automation/com/bstr.hpp"
#include "automation/com/com_ptr.hpp"
#include "automation/com/variant.hpp"
#include "temp_dir.hpp"

namespace {

using corvane::testing::TempDir;
using corvane::win32::Bstr;
using corvane::win32::ComPtr;
using corvane::win32::Variant;

// The file: kSections sections of kKeys keys, CR LF, as the native benchmarks
// generate it.
constexpr int kSections = 1000;
constexpr int kQuickSections = 20;
constexpr int kKeys = 10;
// Repetitions of each measurement; the figures are their medians.
constexpr int kRuns = 9;
// GetValue calls per repetition.
constexpr int kReads = 500;
// The largest ratio of open + walk to open that meets the goal.
constexpr double kGoal = 1.3;

struct Failure {
  std::string what;
  HRESULT status;
};

void Check(HRESULT status, const char* what) {
  if (FAILED(status)) throw Failure{what, status};
}

void Expect(bool condition, const char* what) {
  if (!condition) throw Failure{what, S_OK};
}

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Bstr NewBstr(const std::wstring& text) {
  return Bstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// A script's string variable.
class StringVariable {
 public:
  explicit StringVariable(const std::wstring& text) {
    V_VT(value_.get()) = VT_BSTR;
    V_BSTR(value_.get()) = NewBstr(text).release();
  }
  // The reference a script passes for the variable.
  VARIANT Reference() {
    VARIANT ref;
    VariantInit(&ref);
    V_VT(&ref) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&ref) = value_.get();
    return ref;
  }

 private:
  Variant value_;
};

// A late-bound call by name with arguments in call order, as a script makes it.
void Call(IDispatch& object, const wchar_t* name, WORD flags, std::vector<VARIANT> arguments,
          Variant& result) {
  DISPID member = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  Check(object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member), "GetIDsOfNames");
  std::reverse(arguments.begin(), arguments.end());
  DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  EXCEPINFO exception{};
  Check(object.Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.get(),
                      &exception, nullptr),
        "Invoke");
}

IDispatch& DispatchOf(Variant& value) {
  Expect(V_VT(value.get()) == VT_DISPATCH && V_DISPATCH(value.get()), "an object");
  return *V_DISPATCH(value.get());
}

std::wstring Text(Variant& value) {
  Expect(V_VT(value.get()) == VT_BSTR, "a string");
  BSTR text = V_BSTR(value.get());
  return text ? std::wstring(text, SysStringLen(text)) : L"";
}

// For Each: the collection's enumerator, as the script engine asks for it.
ComPtr<IEnumVARIANT> EnumeratorOf(IDispatch& collection) {
  Variant unknown;
  DISPPARAMS none{};
  EXCEPINFO exception{};
  Check(collection.Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                          DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, unknown.get(), &exception,
                          nullptr),
        "_NewEnum");
  Expect(V_VT(unknown.get()) == VT_UNKNOWN || V_VT(unknown.get()) == VT_DISPATCH, "an enumerator");
  ComPtr<IEnumVARIANT> enumerator;
  Check(V_UNKNOWN(unknown.get())
            ->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enumerator.out())),
        "IEnumVARIANT");
  return enumerator;
}

// Calls `body` with each element of a collection, one Next at a time.
template <class Body>
void ForEach(IDispatch& collection, Body&& body) {
  ComPtr<IEnumVARIANT> enumerator = EnumeratorOf(collection);
  for (;;) {
    Variant item;
    ULONG fetched = 0;
    const HRESULT status = enumerator->Next(1, item.get(), &fetched);
    Check(status, "Next");
    if (fetched == 0) return;
    body(DispatchOf(item));
  }
}

class Bench {
 public:
  Bench(IDispatch& helper, std::wstring directory, int sections)
      : helper_(helper), directory_(std::move(directory)), sections_(sections) {}

  // Set ini = h.OpenExisting(file, dir)
  void Open(Variant& file) {
    StringVariable name(L"bench");
    StringVariable directory(directory_);
    Call(helper_, L"OpenExisting", DISPATCH_METHOD, {name.Reference(), directory.Reference()},
         file);
  }

  // Open, then every section's Name and every key's Name.
  void OpenAndWalk() {
    Variant file;
    Open(file);
    Variant sections;
    Call(DispatchOf(file), L"Sections", DISPATCH_PROPERTYGET, {}, sections);
    int seenSections = 0;
    int seenKeys = 0;
    ForEach(DispatchOf(sections), [&](IDispatch& section) {
      Variant name;
      Call(section, L"Name", DISPATCH_PROPERTYGET, {}, name);
      Expect(Text(name) == L"section " + std::to_wstring(seenSections), "the section's name");
      Variant keys;
      Call(section, L"Keys", DISPATCH_PROPERTYGET, {}, keys);
      int inSection = 0;
      ForEach(DispatchOf(keys), [&](IDispatch& key) {
        Variant keyName;
        Call(key, L"Name", DISPATCH_PROPERTYGET, {}, keyName);
        Expect(Text(keyName) == L"key" + std::to_wstring(inSection), "the key's name");
        ++inSection;
      });
      Expect(inSection == kKeys, "every key of the section");
      seenKeys += inSection;
      ++seenSections;
    });
    Expect(seenSections == sections_ && seenKeys == sections_ * kKeys, "every section");
  }

  // Seconds per ini.GetValue(section, key) of one key halfway down the file.
  double GetValue(IDispatch& file, int reads) {
    StringVariable section(L"section " + std::to_wstring(sections_ / 2));
    StringVariable key(L"key5");
    const std::wstring expected = L"value 5 of section " + std::to_wstring(sections_ / 2);
    const double start = Now();
    for (int i = 0; i < reads; ++i) {
      Variant value;
      Call(file, L"GetValue", DISPATCH_METHOD, {section.Reference(), key.Reference()}, value);
      Expect(Text(value) == expected, "the value");
    }
    return (Now() - start) / reads;
  }

 private:
  IDispatch& helper_;
  std::wstring directory_;
  int sections_;
};

void WriteBenchFile(const std::wstring& path, int sections) {
  std::string text;
  for (int s = 0; s < sections; ++s) {
    const std::string name = "section " + std::to_string(s);
    text += "[" + name + "]\r\n";
    for (int k = 0; k < kKeys; ++k) {
      text += "key" + std::to_string(k) + "=value " + std::to_string(k) + " of " + name + "\r\n";
    }
    text += "\r\n";
  }
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  Expect(file != INVALID_HANDLE_VALUE, "creating the file");
  DWORD written = 0;
  const BOOL ok =
      ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  Expect(ok && written == text.size(), "writing the file");
}

// clsHelper from the module at `path`, through its class object.
ComPtr<IDispatch> NewHelper(HMODULE module) {
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  const auto getClassObject = reinterpret_cast<GetClassObject>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  Expect(getClassObject != nullptr, "DllGetClassObject");
  ComPtr<IClassFactory> factory;
  Check(getClassObject(CLSID_clsHelper, IID_IClassFactory, reinterpret_cast<void**>(factory.out())),
        "DllGetClassObject");
  ComPtr<IDispatch> helper;
  Check(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(helper.out())),
        "CreateInstance");
  return helper;
}

void Run(HMODULE module, bool quick) {
  const int sections = quick ? kQuickSections : kSections;
  const int runs = quick ? 1 : kRuns;
  const char* bitness = sizeof(void*) == 8 ? "64-bit" : "32-bit";
  TempDir dir;
  WriteBenchFile(dir.path().native() + L"\\bench.INI", sections);
  const ComPtr<IDispatch> helper = NewHelper(module);
  Bench bench(*helper.get(), dir.path().native(), sections);

  // A first round unmeasured, then the two measurements side by side, in
  // turns of alternating order, so that load on the machine falls on both.
  bench.OpenAndWalk();
  std::vector<double> opens, walks, ratios, reads;
  const auto timeOpen = [&] {
    const double start = Now();
    {
      Variant file;
      bench.Open(file);
    }
    opens.push_back(Now() - start);
  };
  const auto timeWalk = [&] {
    const double start = Now();
    bench.OpenAndWalk();
    walks.push_back(Now() - start);
  };
  for (int run = 0; run < runs; ++run) {
    if (run % 2) {
      timeWalk();
      timeOpen();
    } else {
      timeOpen();
      timeWalk();
    }
    ratios.push_back(walks.back() / opens.back());
  }
  {
    Variant file;
    bench.Open(file);
    for (int run = 0; run < runs; ++run) {
      reads.push_back(bench.GetValue(DispatchOf(file), quick ? 10 : kReads));
    }
  }

  const double open = Median(opens), walk = Median(walks), read = Median(reads);
  std::printf("Corvane.dll under Wine, %s, a file of %d sections x %d keys, medians of %d runs\n",
              bitness, sections, kKeys, runs);
  std::printf("  open (OpenExisting)                              %10.2f ms\n", open * 1e3);
  std::printf("  open + walk every section and key name           %10.2f ms\n", walk * 1e3);
  std::printf("  one GetValue                                     %10.2f us\n", read * 1e6);
  if (quick) return;  // a small file says nothing of the goal
  const double ratio = Median(ratios);
  std::printf(
      "walking every name through automation / opening the file, %s: %.2f "
      "(goal <= %.1f: %s)\n",
      bitness, ratio, kGoal, ratio <= kGoal ? "met" : "NOT met");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::wcscmp(argv[2], L"--quick") != 0)) {
    std::fprintf(stderr, "usage: dll_bench <Corvane.dll> [--quick]\n");
    return 2;
  }
  if (FAILED(CoInitialize(nullptr))) return 1;
  int status = 0;
  const HMODULE module = LoadLibraryW(argv[1]);
  if (!module) {
    std::fprintf(stderr, "dll_bench: cannot load %ls (error %lu)\n", argv[1], GetLastError());
    status = 1;
  } else {
    try {
      Run(module, argc == 3);
    } catch (const Failure& failure) {
      std::fprintf(stderr, "dll_bench: %s failed (0x%08lx)\n", failure.what.c_str(),
                   static_cast<unsigned long>(failure.status));
      status = 1;
    }
    FreeLibrary(module);
  }
  CoUninitialize();
  return status;
}
