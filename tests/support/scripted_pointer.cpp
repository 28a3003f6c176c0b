#include "tests/support/scripted_pointer.h"

ScriptedPointer& ScriptedPointer::Of(POINTER_PROTOCOL* self) {
  return *static_cast<ScriptedPointer*>(
      static_cast<firmware::Bound<POINTER_PROTOCOL>*>(self)->Owner);
}

ScriptedPointer::ScriptedPointer(firmware::HandleDatabase& handles) : Device(handles) {
  const auto succeed = [](auto...) { return EFI_SUCCESS; };
  Protocol_.Owner = this;
  Protocol_.Present = 1;
  Protocol_.Restart = Protocol_.Stop = Protocol_.Release = succeed;
  Protocol_.SetRange = succeed;
  Protocol_.SetMode = succeed;
  Protocol_.SetCursorMode = succeed;
  Protocol_.EndPass = succeed;
  Protocol_.IsBusy = [](void*, POINTER_PROTOCOL* self) { return Of(self).Busy; };
  Protocol_.Update = [](POINTER_PROTOCOL* self) {
    ScriptedPointer& pointer = Of(self);
    if (pointer.BeforeRead) pointer.BeforeRead();
    if (!pointer.Queued.empty()) {
      pointer.Buttons = pointer.Queued.front();
      pointer.Queued.pop_front();
    }
    return EFI_SUCCESS;
  };
  Protocol_.GetPosition = [](POINTER_PROTOCOL* self, int32_t* x, int32_t* y, int32_t* z) {
    *x = Of(self).X;
    *y = Of(self).Y;
    *z = 0;
    return EFI_SUCCESS;
  };
  Protocol_.GetButtons = [](POINTER_PROTOCOL* self, PointerButtonState* state) {
    *state = Of(self).Buttons;
    return EFI_SUCCESS;
  };
  Offer(&Protocol());
  Plug();
}
