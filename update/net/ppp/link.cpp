#include "update/net/ppp/link.h"

#include "engine/status_code.h"

namespace net {

using Verdict = PppAuthenticator::Verdict;

PPP_CONTEXT::PPP_CONTEXT(const PPPOE_LOGIN_CONFIG& login, PppOutput& output)
    : Lcp_(output), Authenticator_(login, output), Ipcp_(output) {
  Lcp_.SetState(PppState::ReqSent);
}

void PPP_CONTEXT::Start() {
  DebugPrint("!!PPP LCP Configure Request!!\n");
  Lcp_.OnTimeout();
}

void PPP_CONTEXT::PPP_Protocol_Interpret(ByteSpan payload) {
  ByteReader reader{payload};
  // IPv4 is the network stack's. Its number may be compressed to one byte.
  if (reader.Peek<uint8_t>() == kPppProtocolIpv4) return;
  const uint16_t number = reader.ReadBigEndian<uint16_t>().value_or(kPppProtocolIpv4);
  switch (const PppProtocol protocol{number}; protocol) {
    case PppProtocol::Ipv4:
      return;
    case PppProtocol::Lcp:
    case PppProtocol::Pap:
    case PppProtocol::Chap:
    case PppProtocol::Ipcp:
      if (const auto packet = PppPacket::Parse(reader.Rest())) Dispatch(protocol, *packet);
      return EnterNextPhase();
  }
  Lcp_.LCP_Send_Protocol_Reject(number, reader.Rest());
}

void PPP_CONTEXT::Dispatch(PppProtocol protocol, const PppPacket& packet) {
  if (protocol == PppProtocol::Lcp) {
    Lcp_.PPP_LCP_Interpret(packet);
  } else if (protocol == PppProtocol::Ipcp) {
    Ipcp_.PPP_NCP_IP_Interpret(packet);
  } else if (protocol == PppProtocol::Pap && LogsInWith(protocol)) {
    Authenticator_.PPP_PAP_Interpret(packet);
  } else if (protocol == PppProtocol::Chap && LogsInWith(protocol)) {
    Authenticator_.PPP_CHAP_Interpret(packet);
  }
}

bool PPP_CONTEXT::LogsInWith(PppProtocol protocol) const {
  return Lcp_.State() == PppState::Opened && Lcp_.Authentication() == protocol;
}

void PPP_CONTEXT::EnterNextPhase() {
  if (Lcp_.State() != PppState::Opened) return;
  if (Phase_ == Phase::Establish) {
    Phase_ = Phase::Authenticate;
    if (LogsInWith(PppProtocol::Chap)) DebugPrint("!!PPP CHAP Configure Request!!\n");
    if (LogsInWith(PppProtocol::Pap)) {
      DebugPrint("!!PPP PAP Configure Request!!\n");
      Authenticator_.PAP_Send_Authenticate_Req();
    }
  }
  const bool loggedIn = !Lcp_.Authentication() || Authenticator_.Result() == Verdict::Accepted;
  if (Phase_ == Phase::Authenticate && loggedIn) {
    Phase_ = Phase::Network;
    DebugPrint("!!PPP IPCP Configure Request!!\n");
    Ipcp_.Open();
  }
}

void PPP_CONTEXT::OnTimeout() {
  if (Lcp_.State() != PppState::Opened) {
    Lcp_.OnTimeout();
  } else if (Phase_ == Phase::Network) {
    Ipcp_.OnTimeout();
  } else if (LogsInWith(PppProtocol::Pap) && Authenticator_.Result() == Verdict::Pending) {
    Authenticator_.PAP_Send_Authenticate_Req();
  } else if (LogsInWith(PppProtocol::Chap)) {
    Authenticator_.RepeatChapResponse();
  }
}

PPP_CONTEXT::Status PPP_CONTEXT::CurrentStatus() const {
  // A peer that refuses the login also ends the link; the refusal is the better explanation.
  if (Authenticator_.Result() == Verdict::Refused) {
    return Lcp_.Authentication() == PppProtocol::Pap ? Status::PapFailed : Status::ChapFailed;
  }
  if (Ipcp_.IsDown()) return Status::IpcpFailed;
  if (Lcp_.IsDown()) return Status::LcpFailed;
  return Ipcp_.State() == PppState::Opened ? Status::Up : Status::Negotiating;
}

}  // namespace net
