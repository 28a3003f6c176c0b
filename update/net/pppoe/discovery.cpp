#include "update/net/pppoe/discovery.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace net {
namespace {

constexpr std::string_view kServiceName = "BIOS";
constexpr uint32_t kMaxRepeats = 5;
constexpr size_t kMaxLoggedReason = 80;

bool IsUsableOffer(const PppoeFrame& frame, const DiscoveryTags& tags) {
  if (frame.SessionId != 0) return Drop("PADO with nonzero session id\n");
  if (!tags.AcName) return Drop("ACName == NULL\n");
  if (!tags.Error.empty()) return Drop("ERROR Type\n");
  return tags.OffersWantedService || Drop("CheckPassFlag = %x\n", 0);
}

// Why the concentrator ends a session, as far as that is plain text: it is the peer's to choose.
void LogReason(const DiscoveryTags& tags) {
  if (tags.Error.empty()) return;
  std::array<char, kMaxLoggedReason> reason{};
  const ByteSpan text = tags.ErrorText.first(std::min(tags.ErrorText.size(), reason.size()));
  std::ranges::transform(text, reason.begin(), [](uint8_t byte) {
    return IsPrintableAscii(byte) ? static_cast<char>(byte) : '?';
  });
  DebugPrint(" (%a: %a)\n", tags.Error, std::string_view{reason.data(), text.size()});
}

}  // namespace

constinit uint32_t PppoeDiscovery::HostUniq_ = 0;

void PppoeDiscovery::Start() {
  ++HostUniq_;
  State_ = State::PadiSent;
  Repeats_ = 0;
  Cookie_.Clear();
  SendRequest();
}

void PppoeDiscovery::SendRequest() {
  const bool isPadi = State_ == State::PadiSent;
  DebugPrint(isPadi ? "PPPOE PADI\n" : "PPPOE PADR\n");
  ByteWriter tags;
  WriteTag(tags, PppoeTag::ServiceName, AsBytes(kServiceName));
  WriteTag(tags, PppoeTag::HostUniq, BytesOf(HostUniq_));
  if (!Cookie_.empty()) WriteTag(tags, PppoeTag::AcCookie, Cookie_);
  if (const auto payload = tags.Finish()) {
    Port_.PPPOE_Send_Frame(isPadi ? kBroadcastAddress : Server_,
                           isPadi ? PppoeCode::Padi : PppoeCode::Padr, 0, *payload);
  }
}

void PppoeDiscovery::EndStraySession(const MacAddress& server, uint16_t session) {
  DebugPrint("PPPOE PADT\n");
  Port_.PPPOE_Send_Frame(server, PppoeCode::Padt, session, {});
}

void PppoeDiscovery::OnTimeout() {
  if (!IsSearching()) return;
  const std::string_view request = State_ == State::PadiSent ? "PADI" : "PADR";
  DebugPrint("PPPOE Debug Message:Timing State %a\n", request);
  if (Repeats_++ < kMaxRepeats) {
    DebugPrint("PPPOE Debug Message:sending %a\n", request);
    SendRequest();
  } else {
    DebugPrint("PPPOE Debug Message:%a retries exceeded\n", request);
    PPPOETerminate();
  }
}

void PppoeDiscovery::PPPOETerminate() {
  DebugPrint("PPPOETerminate\n");
  SendPadt();
  DebugPrint(State_ == State::Idle ? "PPPOE Current State is IDLE\n" : "PPPOEState set to IDLE\n");
  State_ = State::Idle;
}

void PppoeDiscovery::SendPadt() {
  if (State_ == State::Session) EndStraySession(Server_, SessionId_);
}

void PppoeDiscovery::Receive(const PppoeFrame& frame) {
  DebugPrint("Receive Discovery Session\n");
  const auto tags = DiscoveryTags::Parse(frame.Payload, kServiceName);
  if (!tags) {
    DebugPrint("Tags is Invalid\n");
  } else if (frame.Code == PppoeCode::Pado) {
    if (Expects(frame, State::PadiSent)) ReceivePado(frame, *tags);
  } else if (frame.Code == PppoeCode::Pads) {
    if (!Expects(frame, State::PadrSent) || !ReceivePads(frame, *tags)) EndUnusedSession(frame);
  } else if (frame.Code == PppoeCode::Padt) {
    if (Expects(frame, State::Session)) ReceivePadt(frame, *tags);
  } else {
    DebugPrint("PPPOE Debug Message: unkown packet code 0x%x\n", frame.Code);
  }
}

bool PppoeDiscovery::Expects(const PppoeFrame& frame, State state) const {
  if (frame.Ethernet.Destination == kBroadcastAddress) {
    return Drop("%a Destion is broadcast address\n", state == State::Session ? "PADT" : "PADO");
  }
  if (State_ != state) return Drop("State Error: %d\n", State_);
  return state == State::PadiSent || frame.Ethernet.Source == Server_ ||
         Drop("Packet not from expected server\n");
}

bool PppoeDiscovery::AnswersOurRequest(const DiscoveryTags& tags) const {
  if (!tags.HostUniq) return Drop("HaveHostUniq = 0\n");
  if (tags.HostUniq->size() != sizeof(HostUniq_)) {
    return Drop("Host-Uniq tag has wrong length: %x\n", tags.HostUniq->size());
  }
  const uint64_t echoed = LoadLittleEndian(*tags.HostUniq);
  return echoed == HostUniq_ ||
         Drop("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", echoed, HostUniq_);
}

void PppoeDiscovery::ReceivePado(const PppoeFrame& frame, const DiscoveryTags& tags) {
  DebugPrint("PPPOE Receive PADO\n");
  if (!AnswersOurRequest(tags) || !IsUsableOffer(frame, tags)) return;
  if (!Cookie_.Assign(tags.AcCookie)) return;
  Server_ = frame.Ethernet.Source;
  State_ = State::PadrSent;
  Repeats_ = 0;
  SendRequest();
}

bool PppoeDiscovery::ReceivePads(const PppoeFrame& frame, const DiscoveryTags& tags) {
  DebugPrint("PPPOE Receive PADS\n");
  if (!AnswersOurRequest(tags) || !tags.HasServiceName) return false;
  if (!tags.Error.empty()) {
    DebugPrint("ErrorType: %s\n", tags.Error);
    return false;
  }
  SessionId_ = frame.SessionId;
  State_ = State::Session;
  if (!tags.OffersWantedService) PPPOETerminate();
  return true;
}

// The concentrator keeps a session for every PADS that it sends, whether or not the PADS is taken
// up: a PADR repeated over a slow line, or one of an attempt before, may have opened it.
void PppoeDiscovery::EndUnusedSession(const PppoeFrame& frame) {
  const bool ours =
      State_ == State::Session && frame.SessionId == SessionId_ && frame.Ethernet.Source == Server_;
  if (frame.SessionId == 0 || ours || frame.Ethernet.Destination != Port_.Address()) return;
  DebugPrint("PADS for a session that is not taken up: 0x%x\n", frame.SessionId);
  EndStraySession(frame.Ethernet.Source, frame.SessionId);
}

void PppoeDiscovery::ReceivePadt(const PppoeFrame& frame, const DiscoveryTags& tags) {
  DebugPrint(frame.SessionId == 0 ? "PADT with 0 session id\n" : "PPPOEReceivePADT");
  if (frame.SessionId == 0 || frame.SessionId != SessionId_) return;
  LogReason(tags);
  State_ = State::EndedByPeer;
}

}  // namespace net
