// Proves our identity to the peer, by PAP (RFC 1334) or by CHAP with MD5 (RFC 1994).
#pragma once

#include <array>
#include <optional>

#include "update/net/ppp/packet.h"

namespace net {

// The user's account; each text is terminated, and so at most 40 characters long.
struct PPPOE_LOGIN_CONFIG {
  ~PPPOE_LOGIN_CONFIG() { WipeMemory(Login_Password, sizeof(Login_Password)); }

  char Login_Name[41]{};
  char Login_Password[41]{};
};

class PppAuthenticator {
 public:
  enum class Verdict { Pending, Accepted, Refused };

  PppAuthenticator(const PPPOE_LOGIN_CONFIG& login, PppOutput& output)
      : Login_(login), Output_(output) {}

  Verdict Result() const { return Verdict_; }

  void PAP_Send_Authenticate_Req();
  void PPP_PAP_Interpret(const PppPacket& packet);
  void PPP_CHAP_Interpret(const PppPacket& packet);

  // Answers the last challenge again, when the verdict on the answer may have been lost: a peer
  // that has judged it already sends its verdict again (RFC 1994), and a peer that has moved on
  // to the network layer does not challenge again.
  void RepeatChapResponse();

 private:
  struct ChapResponse {
    uint8_t Identifier;
    std::array<uint8_t, 16> Digest;
  };

  void CHAP_Send_Response(const PppPacket& challenge);
  void SendChapResponse(const ChapResponse& response);

  ByteSpan Name() const { return AsBytes(UpToTerminator(Login_.Login_Name)); }
  ByteSpan Password() const { return AsBytes(UpToTerminator(Login_.Login_Password)); }

  PPPOE_LOGIN_CONFIG Login_;
  PppOutput& Output_;
  Verdict Verdict_ = Verdict::Pending;
  std::optional<ChapResponse> LastResponse_;
};

}  // namespace net
