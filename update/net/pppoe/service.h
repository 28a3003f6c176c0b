// One PPPoE connection on one card. Frames and repeats are handled in notifications at
// TPL_CALLBACK; Discovery and Session wait for their outcome. Destroying it hangs up.
#pragma once

#include "platform/protocols/pppoe_data.h"
#include "update/net/ppp/link.h"
#include "update/net/pppoe/discovery.h"

namespace net {

class PPPOE_SERVICE final : public PoolObject, PppoePort::Listener, PppOutput {
 public:
  explicit PPPOE_SERVICE(const PPPOE_LOGIN_CONFIG& login) : Ppp_(login, *this) {}
  ~PPPOE_SERVICE();

  EFI_STATUS Open(EFI_HANDLE card);

  // EFI_UNSUPPORTED when no concentrator offers a session, which takes about three seconds.
  EFI_STATUS Discovery();

  // Logs in, and publishes PPPOE_DATA. EFI_INVALID_PARAMETER for a refused login, EFI_UNSUPPORTED
  // when the peer ends or refuses the link, EFI_TIMEOUT when it falls silent.
  EFI_STATUS Session(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& primaryDns);

 private:
  void OnFrame(const PppoeFrame& frame) override;
  void SendSessionPayload(ByteSpan payload) override;

  static void PPPOE_Discovery_Timer(EFI_EVENT event, void* service);
  bool InSession() const { return Discovery_.CurrentState() == PppoeDiscovery::State::Session; }
  // Ends the session of a frame that is sent to us but not in the session in use.
  bool BelongsToSession(const PppoeFrame& frame);
  void EndStraySession(const PppoeFrame& frame);
  EFI_STATUS SessionResult() const;
  EFI_STATUS Publish();
  void Withdraw();
  bool EndLink();
  void RepeatPadts();

  // Until the condition fails, time runs out or the user calls the wait off.
  template <typename Condition>
  void WaitWhile(Condition condition);

  // Two ports, so that a PADT is still heard while the session runs.
  PppoePort DiscoveryPort_{kEtherTypePppoeDiscovery, *this};
  PppoePort SessionPort_{kEtherTypePppoeSession, *this};
  ServiceChild<EFI_IP4_PROTOCOL> Ip_;
  PppoeDiscovery Discovery_{DiscoveryPort_};
  PPP_CONTEXT Ppp_;
  PPPOE_DATA* Published_ = nullptr;
  uint32_t SessionTicks_ = 0;
  Event Timer_;
};

}  // namespace net
