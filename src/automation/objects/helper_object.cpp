#include "automation/objects/helper_object.hpp"

#include <memory>

#include "automation/com/bstr.hpp"
#include "automation/objects/file_object.hpp"
#include "platform/win32/filesystem/win32_file_system.hpp"
#include "platform/win32/store/win32_profile_store.hpp"

namespace corvane::win32 {

HelperObject::HelperObject()
    : helper_(std::make_shared<Win32ProfileStore>(), std::make_shared<Win32FileSystem>()) {}

HRESULT HelperObject::CreateNew(BSTR* sFile, BSTR* sDirectory, _clsCorvane** result) {
  return Call([&] { Open(&corvane::clsHelper::CreateNew, sFile, sDirectory, result); });
}

HRESULT HelperObject::OpenExisting(BSTR* sFile, BSTR* sDirectory, _clsCorvane** result) {
  return Call([&] { Open(&corvane::clsHelper::OpenExisting, sFile, sDirectory, result); });
}

void HelperObject::Open(Operation operation, BSTR* sFile, BSTR* sDirectory, _clsCorvane** result) {
  BSTR& file = InOut(sFile);
  // An early-bound caller leaves the optional directory out with a null reference.
  const String directory = sDirectory ? TextOf(*sDirectory) : String();
  _clsCorvane*& out = Out(result);

  const String given = TextOf(file);
  String name = given;
  const auto writeBack = [&] {
    if (name == given) return;
    Bstr composed = MakeBstr(name);
    SysFreeString(file);
    file = composed.release();
  };
  Ref<corvane::clsCorvane> opened;
  try {
    opened = (helper_.*operation)(name, directory);
  } catch (...) {
    writeBack();
    throw;
  }
  writeBack();
  out = FileObject::For(std::move(opened)).release();
}

}  // namespace corvane::win32
