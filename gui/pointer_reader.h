// Reads the platform's pointer protocol for the loop.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/ui_state.h"
#include "platform/protocols/pointer.h"

// It is CUiState's pointer device for as long as it exists.
class CPointerReader {
 public:
  explicit CPointerReader(POINTER_PROTOCOL& protocol);
  CPointerReader(const CPointerReader&) = delete;
  CPointerReader& operator=(const CPointerReader&) = delete;
  ~CPointerReader();

  POINTER_PROTOCOL& Protocol() const { return Protocol_; }

  // Nothing while position and buttons are what they were at the last call.
  std::optional<POINTER_STATE> ReadPointerState();

  // Whether the platform asks for slow work, such as reading sensors, to wait.
  bool IsBusy();
  void EndPass();

 private:
  POINTER_STATE ReadPosition();
  PointerButton ReadButton();

  POINTER_PROTOCOL& Protocol_;
  POINTER_STATE Last_;
};
