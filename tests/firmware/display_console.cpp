#include "tests/firmware/display_console.h"

namespace firmware {

DisplayConsole::DisplayConsole(HandleDatabase& handles, GraphicsDisplay& display,
                               TextConsole& console)
    : Device(handles),
      Display_(display),
      Console_(console),
      Binding_{{Thunk<&DisplayConsole::Supported>::Call, Thunk<&DisplayConsole::Start>::Call,
                Thunk<&DisplayConsole::Stop>::Call, 0x10, nullptr, nullptr},
               this} {
  Offer(&Binding_);
  Plug();
  Binding_.ImageHandle = Binding_.DriverBindingHandle = Handle();
  OpenDisplay();
  Console_.ModeChanged = [this] { SetOwnMode(); };
}

EFI_STATUS DisplayConsole::OpenDisplay() {
  void* output = nullptr;
  return Handles_.OpenProtocol(Display_.Handle(), &EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, &output,
                               Handle(), Display_.Handle(), EFI_OPEN_PROTOCOL_BY_DRIVER);
}

void DisplayConsole::SetOwnMode() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = Display_.Protocol();
  for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
    size_t size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(output->QueryMode(output, mode, &size, &info))) continue;
    const bool own = info->HorizontalResolution == kOwnResolution.Width &&
                     info->VerticalResolution == kOwnResolution.Height;
    if (own && output->Mode->Mode != mode) output->SetMode(output, mode);
    if (own) return;
  }
}

EFI_STATUS DisplayConsole::Supported(EFI_HANDLE controller,
                                     const EFI_DEVICE_PATH_PROTOCOL* /*remainingPath*/) {
  if (controller != Display_.Handle()) return EFI_UNSUPPORTED;
  return Started_ ? EFI_ALREADY_STARTED : EFI_SUCCESS;
}

EFI_STATUS DisplayConsole::Start(EFI_HANDLE /*controller*/,
                                 const EFI_DEVICE_PATH_PROTOCOL* /*remainingPath*/) {
  if (const EFI_STATUS status = OpenDisplay(); EFI_ERROR(status)) return status;
  Started_ = true;
  ++Starts;
  SetOwnMode();
  Console_.Protocol()->SetMode(Console_.Protocol(), kStartTextMode);
  return EFI_SUCCESS;
}

EFI_STATUS DisplayConsole::Stop(EFI_HANDLE controller, size_t /*childCount*/,
                                const EFI_HANDLE* /*children*/) {
  Handles_.CloseProtocol(controller, &EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, Handle(), controller);
  Started_ = false;
  return EFI_SUCCESS;
}

}  // namespace firmware
