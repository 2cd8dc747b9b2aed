#pragma once

#include "Corvane.h"
#include "automation/server/core_object.hpp"
#include "core/model.hpp"

namespace corvane::win32 {

// clsSections: the sections of one file.
class SectionsObject final : public CoreObject<SectionsObject, _clsSections, corvane::clsSections> {
 public:
  explicit SectionsObject(Ref<corvane::clsSections> sections) : CoreObject(std::move(sections)) {}

  HRESULT STDMETHODCALLTYPE get_Count(short* result) override;
  HRESULT STDMETHODCALLTYPE Refresh() override;
  HRESULT STDMETHODCALLTYPE Item(BSTR* sName, _clsSection** result) override;
  HRESULT STDMETHODCALLTYPE Add(BSTR* sSectionName, _clsSection** result) override;
  HRESULT STDMETHODCALLTYPE Remove(BSTR* sSectionName) override;
  HRESULT STDMETHODCALLTYPE NewEnum(IUnknown** result) override;
};

}  // namespace corvane::win32
