/*
 * Prepares INI files with raw Win32 calls, creates the COM objects under test and makes late-bound
 * calls on them for the client tests. NewFile and OpenFile go through NewHelper and so through the
 * registered class, while Invoke builds DISPPARAMS by hand for an IDispatch obtained elsewhere.
 * Trouble in the creating and writing helpers is recorded as a non-fatal failure, so the caller
 * carries on and may hold an empty pointer. Raw VARIANTs and exception strings handed back belong
 * to the caller, who clears them.
 */
#include "client_support.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace corvane::client {
namespace {

// Every test runs in one single-threaded apartment, as scripts do.
class Apartment : public ::testing::Environment {
 public:
  // S_FALSE, which COM answers when the thread is already initialised, fails here too: the tests
  // must own the first initialisation.
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override { CoUninitialize(); }
};
// Registered while statics are initialised, before the tests run; googletest owns the object and
// deletes it.
const auto* const kApartment = ::testing::AddGlobalTestEnvironment(new Apartment);

std::string Narrow(const std::wstring& path) {
  // A length of -1 counts the terminator as well: "a.ini" needs 6 bytes, and the last resize cuts
  // the string back to 5.
  const int size = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow.data(), size, nullptr, nullptr);
  narrow.resize(narrow.size() - 1);
  return narrow;
}

}  // namespace

std::wstring DllPath() {
  const wchar_t* path = _wgetenv(L"CORVANE_DLL_PATH");
  return path ? path : L"Corvane.dll";
}

CurrentDirectory::CurrentDirectory(const TempDir& dir) {
  // The first call returns the size with the terminator, the second the length without it: for
  // C:\t first 5, then 4.
  previous_.resize(GetCurrentDirectoryW(0, nullptr));
  previous_.resize(GetCurrentDirectoryW(static_cast<DWORD>(previous_.size()), previous_.data()));
  EXPECT_TRUE(SetCurrentDirectoryW(dir.path().native().c_str()));
}

// Must run before the directory is removed, as Windows does not delete a process's current
// directory.
CurrentDirectory::~CurrentDirectory() { SetCurrentDirectoryW(previous_.c_str()); }

std::wstring ClearedInWindowsDirectory(const std::wstring& name) {
  wchar_t windows[MAX_PATH];
  GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring path = std::wstring(windows) + L"\\" + name;
  DeleteFileW(path.c_str());
  return path;
}

std::string ReadFile(const std::wstring& path) {
  // Through the wide functions: a path need not fit the code page.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  // The leading :: reaches the Win32 function, which this namespace's ReadFile hides. A successful
  // read of 0 bytes marks the end of the file.
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  CloseHandle(file);
  return bytes;
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot write " << Narrow(path);
    return;
  }
  DWORD written = 0;
  EXPECT_TRUE(::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  EXPECT_EQ(written, bytes.size());
  CloseHandle(file);
}

std::string Utf16File(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Utf16BigEndianFile(const std::u16string& text) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit >> 8);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

Bstr NewBstr(const std::wstring& text) {
  // The counted form keeps embedded nulls, and empty text gives an allocated string of length 0,
  // not a null BSTR.
  return Bstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : L""; }

std::wstring Wide(const String& text) { return std::wstring(text.begin(), text.end()); }

ComPtr<_clsHelper> NewHelper() {
  ComPtr<_clsHelper> helper;
  EXPECT_EQ(CoCreateInstance(CLSID_clsHelper, nullptr, CLSCTX_INPROC_SERVER, IID__clsHelper,
                             reinterpret_cast<void**>(helper.out())),
            S_OK);
  return helper;
}

ComPtr<_clsCorvane> NewFile(const TempDir& dir, const std::wstring& name) {
  Bstr file = NewBstr(name);
  Bstr directory = NewBstr(dir.path().native());
  ComPtr<_clsCorvane> opened;
  EXPECT_EQ(NewHelper()->CreateNew(file.out(), directory.out(), opened.out()), S_OK);
  return opened;
}

ComPtr<_clsCorvane> OpenFile(const TempDir& dir, const std::string& content) {
  // The name is fixed, so a second call in the same directory replaces the first file's content.
  WriteFile(dir / L"given.INI", content);
  Bstr file = NewBstr(L"given.INI");
  Bstr directory = NewBstr(dir.path().native());
  ComPtr<_clsCorvane> opened;
  EXPECT_EQ(NewHelper()->OpenExisting(file.out(), directory.out(), opened.out()), S_OK);
  return opened;
}

RaisedError TakeErrorInfo() {
  RaisedError raised;
  ComPtr<IErrorInfo> info;
  // GetErrorInfo also clears the thread's error object, so a second call in a row returns the
  // defaults.
  if (GetErrorInfo(0, info.out()) != S_OK) return raised;
  Bstr source, description, helpFile;
  info->GetSource(source.out());
  info->GetDescription(description.out());
  info->GetHelpFile(helpFile.out());
  raised.source = Text(source.get());
  raised.description = Text(description.get());
  raised.hasHelpFile = SysStringLen(helpFile.get()) > 0;
  return raised;
}

DispatchCall Invoke(IDispatch* object, DISPID member, WORD flags,
                    std::initializer_list<VARIANT*> args, DISPID named, Result result) {
  std::vector<VARIANT> reversed;
  // Shallow copies, last argument first: {section, key, value} becomes value, key, section. The
  // caller still owns what they hold.
  for (auto it = args.end(); it != args.begin();) reversed.push_back(**--it);
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (named != DISPID_UNKNOWN) {
    // The name applies to the first entry of the reversed array, the last argument given; a
    // property put needs its value there.
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  DispatchCall call{};
  VariantInit(&call.result);
  UINT argumentError = 0;
  call.status = object->Invoke(member, IID_NULL, 0, flags, &params,
                               result == Result::Kept ? &call.result : nullptr, &call.exception,
                               &argumentError);
  return call;
}

VARIANT RefTo(VARIANT& variable) {
  VARIANT reference;
  VariantInit(&reference);
  V_VT(&reference) = VT_BYREF | VT_VARIANT;
  // Borrows the variable, which must outlive the reference; VariantClear on the reference leaves
  // it untouched.
  V_VARIANTREF(&reference) = &variable;
  return reference;
}

VARIANT StringValue(const std::wstring& text) {
  VARIANT value;
  VariantInit(&value);
  V_VT(&value) = VT_BSTR;
  V_BSTR(&value) = NewBstr(text).release();
  return value;
}

}  // namespace corvane::client
