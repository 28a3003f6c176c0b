// The framing of a PPPoE session. The driver publishes it; while it is active, the firmware's
// network stack is expected to carry the card's IPv4 traffic inside that session.
#pragma once

#include "platform/ethernet.h"

struct [[gnu::packed]] PPPOE_DATA {
  static constexpr EFI_GUID kGuid{
      0xA9ED37BF, 0x4A20, 0x469B, {0x86, 0xC2, 0xB9, 0x0F, 0xB6, 0xF3, 0xF7, 0xF4}};

  bool Active;
  MacAddress ClientAddress;
  MacAddress ServerAddress;
  uint8_t Reserved;
  uint16_t EtherType;
  uint8_t VersionAndType;
  PppoeCode Code;
  BigEndian16 SessionId;
  uint16_t Protocol;
};
static_assert(sizeof(PPPOE_DATA) == 22);
