#include "gui/pointer_reader.h"

#include "gui/controls/popup_window_host.h"
#include "gui/upcalls.h"

CPointerReader::CPointerReader(POINTER_PROTOCOL& protocol) : Protocol_(protocol) {
  Last_ = ReadPosition();
  Last_.Button = ReadButton();
  GetUiState().PointerDevice = this;
}

CPointerReader::~CPointerReader() { GetUiState().PointerDevice = nullptr; }

std::optional<POINTER_STATE> CPointerReader::ReadPointerState() {
  POINTER_STATE state = ReadPosition();
  const bool claimed = gPopupWindowHost && PopupWindowHitTest(state.X, state.Y);
  if (!claimed) state.Button = ReadButton();
  if (std::exchange(Last_, state) == state) return std::nullopt;
  return state;
}

bool CPointerReader::IsBusy() { return Protocol_.IsBusy(this, &Protocol_); }

void CPointerReader::EndPass() { Protocol_.EndPass(this); }

POINTER_STATE CPointerReader::ReadPosition() {
  POINTER_STATE state{Last_.X, Last_.Y};
  int32_t z = 0;
  Protocol_.Update(&Protocol_);
  Protocol_.GetPosition(&Protocol_, &state.X, &state.Y, &z);
  return state;
}

PointerButton CPointerReader::ReadButton() {
  PointerButtonState buttons = PointerButtonState::None;
  Protocol_.GetButtons(&Protocol_, &buttons);
  switch (buttons) {
    case PointerButtonState::Left:
      return PointerButton::Left;
    case PointerButtonState::Right:
      return PointerButton::Right;
    case PointerButtonState::Third:
      return PointerButton::Third;
    case PointerButtonState::WheelUp:
      return PointerButton::WheelUp;
    case PointerButtonState::WheelDown:
      return PointerButton::WheelDown;
    default:
      return PointerButton::None;
  }
}
