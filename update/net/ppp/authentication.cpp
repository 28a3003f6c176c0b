#include "update/net/ppp/authentication.h"

#include "engine/status_code.h"
#include "update/net/ppp/md5.h"

namespace net {
namespace {

enum PapCode : uint8_t { kAuthenticateRequest = 1, kAuthenticateAck, kAuthenticateNak };
enum ChapCode : uint8_t { kChallenge = 1, kResponse, kSuccess, kFailure };

uint8_t LengthOf(ByteSpan field) { return static_cast<uint8_t>(field.size()); }

}  // namespace

void PppAuthenticator::PAP_Send_Authenticate_Req() {
  DebugPrint("PAP Send Authentication\n");
  Output_.Send(PppProtocol::Pap, kAuthenticateRequest, Output_.NextIdentifier(),
               {BytesOf(LengthOf(Name())), Name(), BytesOf(LengthOf(Password())), Password()});
}

void PppAuthenticator::PPP_PAP_Interpret(const PppPacket& packet) {
  DebugPrint("PPP_PAP_Interpret\n");
  if (packet.Code == kAuthenticateAck) {
    DebugPrint("Authentication Success\n");
    Verdict_ = Verdict::Accepted;
  }
  if (packet.Code == kAuthenticateNak) Verdict_ = Verdict::Refused;
}

void PppAuthenticator::PPP_CHAP_Interpret(const PppPacket& packet) {
  DebugPrint("PPP_CHAP_Interpret\n");
  if (packet.Code == kChallenge) CHAP_Send_Response(packet);
  if (packet.Code == kSuccess) Verdict_ = Verdict::Accepted;
  if (packet.Code == kFailure) Verdict_ = Verdict::Refused;
}

void PppAuthenticator::CHAP_Send_Response(const PppPacket& challenge) {
  ByteReader reader{challenge.Data};
  const auto size = reader.Read<uint8_t>();
  const auto value = size ? reader.ReadBytes(*size) : std::nullopt;
  if (!value) return;
  LastResponse_ = {challenge.Identifier,
                   MD5Digest({BytesOf(challenge.Identifier), Password(), *value})};
  SendChapResponse(*LastResponse_);
}

void PppAuthenticator::RepeatChapResponse() {
  if (LastResponse_ && Verdict_ == Verdict::Pending) SendChapResponse(*LastResponse_);
}

void PppAuthenticator::SendChapResponse(const ChapResponse& response) {
  Output_.Send(PppProtocol::Chap, kResponse, response.Identifier,
               {BytesOf(LengthOf(response.Digest)), response.Digest, Name()});
}

}  // namespace net
