#include "update/net/ppp/negotiator.h"

#include "engine/status_code.h"

namespace net {

void PppNegotiator::Open() {
  if (State_ == PppState::Initial) State_ = PppState::ReqSent;
  SendRequest();
}

void PppNegotiator::OnTimeout() {
  if (State_ < PppState::ReqSent || State_ == PppState::Opened) return;
  if (State_ == PppState::AckRcvd) State_ = PppState::ReqSent;
  SendRequest();
}

void PppNegotiator::Close() {
  // Down already, or the peer is ending it.
  if (State_ < PppState::ReqSent && State_ != PppState::Closing) return;
  State_ = PppState::Closing;
  Output_.Send(Protocol_, kTerminateRequest, Output_.NextIdentifier(), {});
}

void PppNegotiator::Receive(const PppPacket& packet) {
  if (State_ < PppState::Closing) return;
  Objections objections;
  const auto event = Examine(packet, objections);
  if (!event) return;

  const size_t column = static_cast<size_t>(State_) - static_cast<size_t>(PppState::Closing);
  const auto& [actions, next] = Table_[static_cast<size_t>(*event)][column];
  State_ = next.value_or(State_);
  if (actions & kScr) SendRequest();
  if (actions & kSca) AnswerRequest(packet, objections);
  if (actions & kStr) Output_.Send(Protocol_, kTerminateRequest, Output_.NextIdentifier(), {});
  if (actions & kSta) Output_.Send(Protocol_, kTerminateAck, packet.Identifier, {packet.Data});
  if (actions & kScj) Output_.Send(Protocol_, kCodeReject, packet.Identifier, {packet.Whole});
  if (actions & kSer) SendEchoReply(packet);
}

std::optional<PppEvent> PppNegotiator::Examine(const PppPacket& packet, Objections& objections) {
  switch (packet.Code) {
    case kConfigureRequest:
      for (ByteReader options{packet.Data}; const auto option = ReadOption(options);) {
        CheckRequested(*option, objections);
      }
      return objections.Nak.Size() + objections.Reject.Size() == 0 ? PppEvent::GoodRequest
                                                                   : PppEvent::BadRequest;
    case kConfigureAck:
    case kConfigureNak:
    case kConfigureReject:
      return ExamineAnswer(packet);
    case kTerminateRequest:
      return PppEvent::TerminateRequest;
    case kTerminateAck:
      return PppEvent::TerminateAck;
    case kCodeReject:
      return PppEvent::CodeReject;
    case kEchoRequest:
      return PppEvent::EchoRequest;
    case kEchoReply:
      return PppEvent::EchoReply;
    case kDiscardRequest:
      return PppEvent::DiscardRequest;
    default:
      return PppEvent::UnknownCode;
  }
}

std::optional<PppEvent> PppNegotiator::ExamineAnswer(const PppPacket& packet) {
  if (packet.Identifier != RequestIdentifier_) return std::nullopt;
  if (packet.Code == kConfigureAck) return PppEvent::Ack;
  for (ByteReader options{packet.Data}; const auto option = ReadOption(options);) {
    if (packet.Code == kConfigureNak) {
      TakeSuggested(*option);
    } else if (!DropRejected(*option)) {
      return PppEvent::FatalReject;
    }
  }
  return PppEvent::Nak;
}

void PppNegotiator::SendRequest() {
  ByteWriter options;
  WriteRequest(options);
  RequestIdentifier_ = Output_.NextIdentifier();
  SendOptions(kConfigureRequest, RequestIdentifier_, options);
}

void PppNegotiator::AnswerRequest(const PppPacket& request, Objections& objections) {
  if (objections.Nak.Size() != 0) {
    DebugPrint("LCP Send NACK Message\n");
    SendOptions(kConfigureNak, request.Identifier, objections.Nak);
  } else if (objections.Reject.Size() != 0) {
    SendOptions(kConfigureReject, request.Identifier, objections.Reject);
  } else {
    DebugPrint("LCP Send ACK Message\n");
    Output_.Send(Protocol_, kConfigureAck, request.Identifier, {request.Data});
  }
}

void PppNegotiator::SendOptions(uint8_t code, uint8_t identifier, ByteWriter& options) {
  if (const auto bytes = options.Finish()) Output_.Send(Protocol_, code, identifier, {*bytes});
}

}  // namespace net
