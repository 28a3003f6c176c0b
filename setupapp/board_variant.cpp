#include "setupapp/board_variant.h"

#include "platform/protocol.h"
#include "platform/protocols/board_variant.h"

PlatformId ReadPlatformIdByte() {
  uint8_t id = 0;
  if (auto* board = LocateProtocol<BOARD_VARIANT_PROTOCOL>())
    board->ReadByte(kPlatformIdIndex, &id);
  return {static_cast<uint8_t>(id & kPlatformIdVariantMask), (id & kPlatformIdFlag) != 0};
}
