// SIBoardItemControl: the variable with which a board switches single items of POST and setup.
#pragma once

#include "platform/variable.h"

struct BOARD_ITEM_CONTROL {
  uint8_t Reserved1[7];
  uint8_t ShowSetupPrompt;
  uint8_t Reserved2[13];
  uint8_t ShowHddMasterPassword;
  uint8_t Reserved3[7];
};
static_assert(offsetof(BOARD_ITEM_CONTROL, ShowHddMasterPassword) == 21);
static_assert(sizeof(BOARD_ITEM_CONTROL) == 29);

inline std::optional<BOARD_ITEM_CONTROL> ReadBoardItemControl() {
  constexpr EFI_GUID kGuid{0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};
  return ReadVariable<BOARD_ITEM_CONTROL>(u"SIBoardItemControl", kGuid);
}
