// A PPP link from its first packet to an address: LCP, then the login, then IPCP.
#pragma once

#include "update/net/ppp/authentication.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/lcp.h"

namespace net {

class PPP_CONTEXT {
 public:
  enum class Status { Negotiating, Up, LcpFailed, PapFailed, ChapFailed, IpcpFailed };

  PPP_CONTEXT(const PPPOE_LOGIN_CONFIG& login, PppOutput& output);

  // Sends the first request. The peer's packets are answered before that too.
  void Start();

  // `payload` is the protocol number and the packet.
  void PPP_Protocol_Interpret(ByteSpan payload);

  // Repeats the request of the present phase, which may have been lost.
  void OnTimeout();

  // Asks the peer to end the link, unless it is down already; call it again for a lost request.
  // IsClosing until the peer has answered.
  void Close() { Lcp_.Close(); }
  bool IsClosing() const { return Lcp_.IsClosing(); }

  Status CurrentStatus() const;
  const IPCP_SERVICE& Ipcp() const { return Ipcp_; }

 private:
  enum class Phase { Establish, Authenticate, Network };

  void Dispatch(PppProtocol protocol, const PppPacket& packet);
  void EnterNextPhase();
  bool LogsInWith(PppProtocol protocol) const;

  LCP_SERVICE Lcp_;
  PppAuthenticator Authenticator_;
  IPCP_SERVICE Ipcp_;
  Phase Phase_ = Phase::Establish;
};

}  // namespace net
