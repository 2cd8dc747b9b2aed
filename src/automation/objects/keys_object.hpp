#pragma once

#include "Corvane.h"
#include "automation/server/core_object.hpp"
#include "core/model.hpp"

namespace corvane::win32 {

// clsKeys: the keys of one section.
class KeysObject final : public CoreObject<KeysObject, _clsKeys, corvane::clsKeys> {
 public:
  explicit KeysObject(Ref<corvane::clsKeys> keys) : CoreObject(std::move(keys)) {}

  HRESULT STDMETHODCALLTYPE get_Count(short* result) override;
  HRESULT STDMETHODCALLTYPE Item(BSTR* sName, _clsKey** result) override;
  HRESULT STDMETHODCALLTYPE NewEnum(IUnknown** result) override;
  HRESULT STDMETHODCALLTYPE Add(BSTR* sKey, BSTR* sValue, _clsKey** result) override;
  HRESULT STDMETHODCALLTYPE Remove(BSTR* sKey) override;
  HRESULT STDMETHODCALLTYPE Refresh() override;
};

}  // namespace corvane::win32
