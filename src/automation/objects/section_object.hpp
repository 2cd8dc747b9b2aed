#pragma once

#include "Corvane.h"
#include "automation/server/core_object.hpp"
#include "core/model.hpp"

namespace corvane::win32 {

// clsSection: one section, its name and its keys.
class SectionObject final : public CoreObject<SectionObject, _clsSection, corvane::clsSection> {
 public:
  explicit SectionObject(Ref<corvane::clsSection> section) : CoreObject(std::move(section)) {}

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* result) override;
  HRESULT STDMETHODCALLTYPE get_Keys(_clsKeys** result) override;
};

}  // namespace corvane::win32
