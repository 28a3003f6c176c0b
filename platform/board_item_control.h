// The variable in which a board says which optional items the driver shows. The driver only reads
// it. A byte that is not zero means yes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/variable.h"

struct BOARD_ITEM_CONTROL {
  static constexpr EFI_GUID kGuid = {
      0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};

  uint8_t Reserved0;
  uint8_t BootMenuKey;  // F8 opens the boot menu from the start page.
  uint8_t Reserved2[5];
  uint8_t ShowSetupPrompt;  // The logo screen says which keys enter setup.
  uint8_t Reserved8;
  uint8_t BrandIconHidden;
  uint8_t Reserved10[11];
  uint8_t ShowHddMasterPassword;
  uint8_t Reserved22[2];
  uint8_t InternetUpdate;
  uint8_t Reserved25[4];
};
static_assert(sizeof(BOARD_ITEM_CONTROL) == 29);
static_assert(offsetof(BOARD_ITEM_CONTROL, InternetUpdate) == 24);

inline std::optional<BOARD_ITEM_CONTROL> ReadBoardItemControl() {
  return ReadVariable<BOARD_ITEM_CONTROL>(u"SIBoardItemControl", BOARD_ITEM_CONTROL::kGuid);
}
