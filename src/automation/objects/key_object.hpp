#pragma once

#include "Corvane.h"
#include "automation/server/core_object.hpp"
#include "core/model.hpp"

namespace corvane::win32 {

// clsKey: one key; every read and write goes to the store.
class KeyObject final : public CoreObject<KeyObject, _clsKey, corvane::clsKey> {
 public:
  explicit KeyObject(Ref<corvane::clsKey> key) : CoreObject(std::move(key)) {}

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* result) override;
  HRESULT STDMETHODCALLTYPE get_Value(BSTR* result) override;
  HRESULT STDMETHODCALLTYPE put_Value(BSTR* value) override;
};

}  // namespace corvane::win32
