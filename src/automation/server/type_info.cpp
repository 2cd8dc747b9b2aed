#include "automation/server/type_info.hpp"

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oleauto.h>

#include <memory>
#include <mutex>
#include <utility>

#include "automation/com/bstr.hpp"
#include "automation/com/com_failure.hpp"
#include "automation/server/module.hpp"
#include "platform/win32/text/wide_text.hpp"

namespace corvane::win32 {
namespace {

WORD DispatchFlag(INVOKEKIND kind) {
  switch (kind) {
    case INVOKE_PROPERTYGET:
      return DISPATCH_PROPERTYGET;
    case INVOKE_PROPERTYPUT:
      return DISPATCH_PROPERTYPUT;
    case INVOKE_PROPERTYPUTREF:
      return DISPATCH_PROPERTYPUTREF;
    default:
      return DISPATCH_METHOD;
  }
}

// An identifier's character, folded to lower case; 0 for any other.
wchar_t FoldedIdentifierChar(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c - L'A' + L'a');
  if ((c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_') return c;
  return 0;
}

// Whether `given` is `member` (an identifier of the library) but for letter
// case; false for a name with other characters, which the platform compares
// by its own rules.
bool SameIdentifier(const wchar_t* given, const std::wstring& member) {
  std::size_t i = 0;
  for (; given[i] && i < member.size(); ++i) {
    const wchar_t folded = FoldedIdentifierChar(given[i]);
    if (!folded || folded != FoldedIdentifierChar(member[i])) return false;
  }
  return !given[i] && i == member.size();
}

// Loading the library and looking a type up cost far more than a call
// (under Wine some 180 us), so each is done once for the module's life.
class TypeInformation {
 public:
  ITypeLib& Library() {
    const std::lock_guard lock(mutex_);
    return LoadedLibrary();
  }

  const InterfaceType& Of(REFIID iid) {
    const std::lock_guard lock(mutex_);
    for (const auto& [guid, type] : types_) {
      if (IsEqualGUID(guid, iid)) return *type;
    }
    ComPtr<ITypeInfo> info;
    Check(LoadedLibrary().GetTypeInfoOfGuid(iid, info.out()));
    types_.emplace_back(iid, std::make_unique<InterfaceType>(std::move(info)));
    return *types_.back().second;
  }

  void Release() {
    const std::lock_guard lock(mutex_);
    types_.clear();
    library_ = ComPtr<ITypeLib>();
  }

 private:
  ITypeLib& LoadedLibrary() {
    if (!library_) Check(LoadTypeLibEx(Wide(ModulePath()), REGKIND_NONE, library_.out()));
    return *library_.get();
  }

  std::mutex mutex_;
  ComPtr<ITypeLib> library_;
  // A handful: the dual interfaces.
  std::vector<std::pair<IID, std::unique_ptr<InterfaceType>>> types_;
};

// Never destroyed: at process exit the platform's libraries are no place to
// call into, and the process's memory goes with it. FreeLibrary releases it.
TypeInformation& Cache() {
  static TypeInformation& cache = *new TypeInformation();
  return cache;
}

}  // namespace

InterfaceType::InterfaceType(ComPtr<ITypeInfo> info) : info_(std::move(info)) {
  TYPEATTR* attributes = nullptr;
  Check(info_->GetTypeAttr(&attributes));
  const WORD count = attributes->cFuncs;
  info_->ReleaseTypeAttr(attributes);
  functions_.reserve(count);  // so that adding below cannot fail
  for (UINT index = 0; index < count; ++index) {
    FUNCDESC* desc = nullptr;
    // A description that cannot be read is a function no call reaches.
    if (SUCCEEDED(info_->GetFuncDesc(index, &desc))) functions_.push_back(desc);
  }
  for (const FUNCDESC* desc : functions_) {
    Bstr name;
    UINT names = 0;
    if (SUCCEEDED(info_->GetNames(desc->memid, name.out(), 1, &names)) && names == 1) {
      members_.emplace_back(std::wstring(name.get(), SysStringLen(name.get())), desc->memid);
    }
  }
}

InterfaceType::~InterfaceType() {
  for (FUNCDESC* desc : functions_) info_->ReleaseFuncDesc(desc);
}

// Found by walking the functions: a dispatch view's function indices differ
// from those GetFuncIndexOfMemId answers on some platforms (Wine's).
const FUNCDESC* InterfaceType::Function(DISPID member, WORD flags) const {
  for (const FUNCDESC* desc : functions_) {
    if (desc->memid == member && (flags & DispatchFlag(desc->invkind))) return desc;
  }
  return nullptr;
}

std::optional<DISPID> InterfaceType::MemberId(const wchar_t* name) const {
  for (const auto& [member, id] : members_) {
    if (SameIdentifier(name, member)) return id;
  }
  return std::nullopt;
}

ITypeLib& TypeLibrary() { return Cache().Library(); }

const InterfaceType& TypeOf(REFIID iid) { return Cache().Of(iid); }

void ReleaseTypeInformation() { Cache().Release(); }

}  // namespace corvane::win32
