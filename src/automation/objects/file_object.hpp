#pragma once

#include "Corvane.h"
#include "automation/server/core_object.hpp"
#include "core/model.hpp"

namespace corvane::win32 {

// clsCorvane: the file object.
class FileObject final : public CoreObject<FileObject, _clsCorvane, corvane::clsCorvane> {
 public:
  explicit FileObject(Ref<corvane::clsCorvane> file) : CoreObject(std::move(file)) {}

  HRESULT STDMETHODCALLTYPE get_File(BSTR* result) override;
  HRESULT STDMETHODCALLTYPE get_Sections(_clsSections** result) override;
  HRESULT STDMETHODCALLTYPE AddNewSection(BSTR* sSectionName, _clsSection** result) override;
  HRESULT STDMETHODCALLTYPE GetSection(BSTR* sSection, _clsSection** result) override;
  HRESULT STDMETHODCALLTYPE SectionExists(BSTR* sSection, VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE DeleteSection(BSTR* sSection) override;
  HRESULT STDMETHODCALLTYPE SetValue(BSTR* sSection, BSTR* sKey, BSTR* sValue) override;
  HRESULT STDMETHODCALLTYPE GetValue(BSTR* sSection, BSTR* sKey, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE KeyExists(BSTR* sSection, BSTR* sKey, VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE DeleteKey(BSTR* sSection, BSTR* sKey) override;
  HRESULT STDMETHODCALLTYPE StoreByteArray(BSTR* sSectionName, BSTR* sKeyName, SAFEARRAY** arrData,
                                           _clsKey** result) override;
  HRESULT STDMETHODCALLTYPE RetrieveByteArray(BSTR* sSectionName, BSTR* sKeyName,
                                              SAFEARRAY** result) override;
};

}  // namespace corvane::win32
