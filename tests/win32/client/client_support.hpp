#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <string>

#include "Corvane.h"
#include "automation/com/bstr.hpp"
#include "automation/com/com_ptr.hpp"
#include "core/errors.hpp"
#include "temp_dir.hpp"

namespace corvane::client {

using testing::TempDir;
using win32::Bstr;
using win32::ComPtr;

// The DISPIDs of the members the tests call by number, as the type library
// numbers them; one number names different members of different interfaces.
inline constexpr DISPID kCreateNew = 0x60030000;       // clsHelper
inline constexpr DISPID kOpenExisting = 0x60030001;    // clsHelper
inline constexpr DISPID kSections = 0x68030000;        // clsCorvane
inline constexpr DISPID kFile = 0x68030001;            // clsCorvane
inline constexpr DISPID kSetValue = 0x60030008;        // clsCorvane
inline constexpr DISPID kGetValue = 0x60030009;        // clsCorvane
inline constexpr DISPID kStoreByteArray = 0x6003000C;  // clsCorvane
inline constexpr DISPID kKeys = 0x68030001;            // clsSection
inline constexpr DISPID kName = 0x68030002;            // clsSection, clsKey
inline constexpr DISPID kValue = 0x68030001;           // clsKey
inline constexpr DISPID kItem = DISPID_VALUE;          // clsSections, clsKeys

// The module under test, as the client's platform names it.
std::wstring DllPath();

// The system kind of the client's and the module's bitness, and its name
// in the registry.
constexpr SYSKIND kSysKind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
constexpr const wchar_t* kSysKindName = sizeof(void*) == 8 ? L"win64" : L"win32";

// The process's current directory set to `dir` while it lives.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const TempDir& dir);
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;
  ~CurrentDirectory();

 private:
  std::wstring previous_;
};

// The path of a name in the Windows directory, where the platform's profile
// functions look up a name without a directory. Any file there is deleted
// first: what an earlier build left there is not the caller's.
std::wstring ClearedInWindowsDirectory(const std::wstring& name);

// The whole content of a file, as bytes; empty when missing.
std::string ReadFile(const std::wstring& path);
void WriteFile(const std::wstring& path, const std::string& bytes);

// The bytes of a UTF-16 file holding `text`: the byte-order mark, then each
// unit in little-endian (or big-endian) order.
std::string Utf16File(const std::u16string& text);
std::string Utf16BigEndianFile(const std::u16string& text);

Bstr NewBstr(const std::wstring& text);
std::wstring Text(BSTR text);

// clsHelper, created through the registration.
ComPtr<_clsHelper> NewHelper();
// A new empty file object for `name` in `dir`, created through the vtable.
ComPtr<_clsCorvane> NewFile(const TempDir& dir, const std::wstring& name = L"test");
// A file object over a file holding `content`.
ComPtr<_clsCorvane> OpenFile(const TempDir& dir, const std::string& content);

// The thread's error information after a failed call.
struct RaisedError {
  std::wstring source;
  std::wstring description;
  bool hasHelpFile = false;
};
RaisedError TakeErrorInfo();

// The description as the library words it, from its UTF-16 text.
std::wstring Wide(const String& text);

// A late-bound call: arguments in call order (reversed into DISPPARAMS).
struct DispatchCall {
  HRESULT status;
  VARIANT result;
  EXCEPINFO exception;
};
// Whether the caller gives a place for the result; scripts give none when
// they drop it.
enum class Result { Kept, Dropped };
DispatchCall Invoke(IDispatch* object, DISPID member, WORD flags,
                    std::initializer_list<VARIANT*> args, DISPID named = DISPID_UNKNOWN,
                    Result result = Result::Kept);

// A VARIANT that refers to another one, as scripts pass their variables.
VARIANT RefTo(VARIANT& variable);
// A VARIANT holding a new BSTR.
VARIANT StringValue(const std::wstring& text);

}  // namespace corvane::client
