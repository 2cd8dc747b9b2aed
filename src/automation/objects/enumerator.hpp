#pragma once

#include <windows.h>
// (the OLE headers build on windows.h)
#include <oaidl.h>

#include <memory>
#include <vector>

#include "automation/com/com_failure.hpp"
#include "automation/com/com_ptr.hpp"
#include "automation/server/unknown_object.hpp"
#include "core/node.hpp"

namespace corvane::win32 {

// IEnumVARIANT over a collection's elements as they were when it was
// made, yielding dispatch references in collection order.
class Enumerator final : public UnknownObject<IEnumVARIANT> {
 public:
  using Elements = std::vector<ComPtr<IDispatch>>;
  explicit Enumerator(std::shared_ptr<const Elements> elements, ULONG position = 0)
      : elements_(std::move(elements)), position_(position) {}

  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override;

 private:
  std::shared_ptr<const Elements> elements_;
  ULONG position_;
};

// An enumerator over the automation objects of the core's elements.
template <class Element, class Core>
IUnknown* MakeEnumerator(const std::vector<Ref<Core>>& elements) {
  auto objects = std::make_shared<Enumerator::Elements>();
  for (const auto& element : elements) {
    objects->push_back(ComPtr<IDispatch>::Adopt(Element::For(element).release()));
  }
  return new Enumerator(std::move(objects));
}

}  // namespace corvane::win32
