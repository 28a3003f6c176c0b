#include "update/net/service_child.h"

#include "platform/protocol.h"
#include "update/net/common.h"

namespace net {

EFI_STATUS ServiceChildBase::Create(EFI_HANDLE card, const ChildFailureTexts& texts) {
  auto* binding = HandleProtocol<EFI_SERVICE_BINDING_PROTOCOL>(card, BindingGuid_);
  EFI_STATUS status = binding ? EFI_SUCCESS : EFI_UNSUPPORTED;
  if (Failed(status, texts.NoBinding)) return status;

  EFI_HANDLE child = nullptr;
  status = binding->CreateChild(binding, &child);
  if (!EFI_ERROR(status) && !child) status = EFI_LOAD_ERROR;
  if (Failed(status, texts.NoChild)) return status;
  Card_ = card;
  Child_ = child;

  void* opened = nullptr;
  status = gBS->OpenProtocol(Child_, &ProtocolGuid_, &opened, gImageHandle, Child_,
                             EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (!EFI_ERROR(status) && !opened) status = EFI_LOAD_ERROR;
  if (!Failed(status, texts.NotOpened)) Interface_ = opened;
  return status;
}

ServiceChildBase::~ServiceChildBase() {
  if (Interface_) gBS->CloseProtocol(Child_, &ProtocolGuid_, gImageHandle, Child_);
  // Looked up anew, since the card's drivers may have been disconnected meanwhile.
  auto* binding = HandleProtocol<EFI_SERVICE_BINDING_PROTOCOL>(Card_, BindingGuid_);
  if (binding) Failed(binding->DestroyChild(binding, Child_), "DestroyChild() = %r\n");
}

}  // namespace net
