// A C++ client of Corvane.dll through its dual interfaces (early binding),
// built against Corvane.h, the header generated from the type library's IDL:
// create an INI file, add a section and a key, read the value back, and
// show an error with its number, source and description.
//
// clang-format off
// Build in this folder, for the bitness of the Corvane.dll it is to load
// (mingw-w64; -static puts the toolchain's runtime into client.exe):
//   x86_64-w64-mingw32-g++ -municode -static -o client.exe client.cpp Corvane_i.c -lole32 -loleaut32 -luuid
//   i686-w64-mingw32-g++ -municode -static -o client.exe client.cpp Corvane_i.c -lole32 -loleaut32 -luuid
// (in an MSYS2 MINGW64 or MINGW32 shell the compiler is plain g++), or with MSVC:
//   cl /EHsc client.cpp Corvane_i.c ole32.lib oleaut32.lib
// clang-format on
// Usage: client DIRECTORY   (Corvane.dll of the client's bitness registered)

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <cstdio>

#include "Corvane.h"

namespace {

// An automation string that frees itself.
struct Text {
  BSTR value;
  explicit Text(const wchar_t* text) : value(SysAllocString(text)) {}
  Text() : value(nullptr) {}
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() { SysFreeString(value); }
};

// Prints the error a failed call left, and answers whether there was one.
bool Failed(HRESULT status, const char* what) {
  if (SUCCEEDED(status)) return false;
  std::printf("%s: error 0x%08lX\n", what, static_cast<unsigned long>(status));
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) == S_OK) {
    Text source, description;
    info->GetSource(&source.value);
    info->GetDescription(&description.value);
    std::printf("  from %ls: %ls\n", source.value, description.value);
    info->Release();
  }
  return true;
}

int Run(const wchar_t* directory) {
  _clsHelper* helper = nullptr;
  if (Failed(CoCreateInstance(CLSID_clsHelper, nullptr, CLSCTX_INPROC_SERVER, IID__clsHelper,
                              reinterpret_cast<void**>(&helper)),
             "creating Corvane.clsHelper")) {
    return 1;
  }
  // Every parameter is in and out: CreateNew writes the name with .INI back.
  Text file(L"client"), dir(directory), section(L"Window"), key(L"Width"), value(L"800");
  _clsCorvane* ini = nullptr;
  int status = 1;
  if (!Failed(helper->CreateNew(&file.value, &dir.value, &ini), "CreateNew")) {
    std::printf("created %ls\n", file.value);
    _clsSection* added = nullptr;
    _clsKeys* keys = nullptr;
    _clsKey* created = nullptr;
    Text read;
    if (!Failed(ini->AddNewSection(&section.value, &added), "AddNewSection") &&
        !Failed(added->get_Keys(&keys), "Keys") &&
        !Failed(keys->Add(&key.value, &value.value, &created), "Add") &&
        !Failed(ini->GetValue(&section.value, &key.value, &read.value), "GetValue")) {
      std::printf("[Window] Width = %ls\n", read.value);
      // An error on purpose: the key does not exist.
      Text missing(L"Depth");
      Text none;
      if (Failed(ini->GetValue(&section.value, &missing.value, &none.value), "GetValue of Depth")) {
        status = 0;
      }
    }
    if (created) created->Release();
    if (keys) keys->Release();
    if (added) added->Release();
    ini->Release();
  }
  helper->Release();
  return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::printf("usage: client DIRECTORY\n");
    return 2;
  }
  if (FAILED(CoInitialize(nullptr))) return 1;
  const int status = Run(argv[1]);
  CoUninitialize();
  if (status == 0) std::printf("Client complete.\n");
  return status;
}
