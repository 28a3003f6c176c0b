// Sends and receives the PPPoE frames of one EtherType, through a Managed Network child.
#pragma once

#include "update/net/common.h"
#include "update/net/pppoe/frame.h"
#include "update/net/service_child.h"

namespace net {

class PppoePort {
 public:
  class Listener {
   public:
    // Runs at TPL_CALLBACK. The frame's bytes are good until it returns.
    virtual void OnFrame(const PppoeFrame& frame) = 0;

   protected:
    ~Listener() = default;
  };

  PppoePort(uint16_t etherType, Listener& listener) : EtherType_(etherType), Listener_(listener) {}

  EFI_STATUS Open(EFI_HANDLE card);

  // Must come before the listener's end: destroying the child completes the pending receive.
  void StopListening() { Listening_ = false; }

  const MacAddress& Address() const { return Address_; }

  // A frame that cannot be sent is lost, as it might be on the wire.
  void PPPOE_Send_Frame(const MacAddress& to, PppoeCode code, uint16_t session, ByteSpan payload);

  // Fetches a frame from the card now, rather than at the driver's next background poll.
  void Poll() { Mnp_->Poll(Mnp_.get()); }

 private:
  static void PPPOE_Frame_Received(EFI_EVENT event, void* port);
  void Receive_PPPOE_Frame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& received);

  uint16_t EtherType_;
  Listener& Listener_;
  MacAddress Address_{};
  bool Listening_ = false;
  Event Received_;
  EFI_MANAGED_NETWORK_PROTOCOL::ReceiveToken Token_{};
  ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> Mnp_;
};

}  // namespace net
