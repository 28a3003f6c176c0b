// Owns one child of a network protocol: made through the card's service binding, and opened.
#pragma once

#include <string_view>

#include "platform/uefi/network.h"

namespace net {

// What is logged when each step fails. A text may print the status.
struct ChildFailureTexts {
  std::string_view NoBinding;
  std::string_view NoChild;
  std::string_view NotOpened;
};

class ServiceChildBase {
 public:
  ServiceChildBase(const ServiceChildBase&) = delete;
  ServiceChildBase& operator=(const ServiceChildBase&) = delete;

  explicit operator bool() const { return Interface_ != nullptr; }

 protected:
  ServiceChildBase(const EFI_GUID& binding, const EFI_GUID& protocol)
      : BindingGuid_(binding), ProtocolGuid_(protocol) {}
  ~ServiceChildBase();

  EFI_STATUS Create(EFI_HANDLE card, const ChildFailureTexts& texts);

  void* Interface_ = nullptr;

 private:
  const EFI_GUID& BindingGuid_;
  const EFI_GUID& ProtocolGuid_;
  EFI_HANDLE Card_ = nullptr;
  EFI_HANDLE Child_ = nullptr;
};

// Destroying a child completes its pending tokens: declare it after the tokens and their events.
template <typename Protocol>
class ServiceChild : public ServiceChildBase {
 public:
  ServiceChild() : ServiceChildBase(Protocol::kBindingGuid, Protocol::kGuid) {}

  using ServiceChildBase::Create;

  Protocol* get() const { return static_cast<Protocol*>(Interface_); }
  Protocol* operator->() const { return get(); }
};

}  // namespace net
