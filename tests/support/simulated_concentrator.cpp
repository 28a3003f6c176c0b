#include "tests/support/simulated_concentrator.h"

#include "update/net/ppp/md5.h"

using namespace std::string_literals;
using namespace net;

namespace {

constexpr uint8_t kChallengeId = 0x2A;
constexpr std::string_view kChallenge = "8 bytes!";

std::string Text(ByteSpan bytes) { return std::string{AsText(bytes)}; }

std::string Counted(std::string_view field) {
  return static_cast<char>(field.size()) + std::string{field};
}

}  // namespace

SimulatedConcentrator::SimulatedConcentrator(SimulatedNetwork& network) : Network_(network) {
  network.OnFrame = [this](const std::string& frame) { Hear(frame); };
}

void SimulatedConcentrator::SendFrame(const MacAddress& from, uint16_t type, PppoeCode code,
                                      uint16_t session, const std::string& payload) {
  const auto length = static_cast<uint16_t>(payload.size());
  Network_.Deliver(Text(BytesOf(ETHERNET_HEADER{SimulatedNetwork::kCardAddress, from, type})) +
                   Text(BytesOf(PPPOE_HEADER{kPppoeVersionAndType, code, session, length})) +
                   payload);
}

void SimulatedConcentrator::SendDiscovery(PppoeCode code, uint16_t session, const std::string& tags,
                                          const MacAddress& from) {
  SendFrame(from, kEtherTypePppoeDiscovery, code, session, tags);
}

void SimulatedConcentrator::SendPpp(PppProtocol protocol, uint8_t code, uint8_t identifier,
                                    const std::string& data) {
  const BigEndian16 header[] = {static_cast<uint16_t>(protocol),
                                static_cast<uint16_t>(code << 8 | identifier),
                                static_cast<uint16_t>(data.size() + 4)};
  SendFrame(kAddress, kEtherTypePppoeSession, PppoeCode::SessionData, Session,
            Text(AsBytes(header)) + data);
}

std::vector<std::string> SimulatedConcentrator::Heard(PppProtocol protocol, uint8_t code) const {
  std::vector<std::string> found;
  for (const Packet& packet : Heard_) {
    if (packet.Protocol == protocol && packet.Code == code) found.push_back(packet.Data);
  }
  return found;
}

void SimulatedConcentrator::Hear(const std::string& frame) {
  ByteReader reader{AsBytes(frame).subspan(sizeof(ETHERNET_HEADER))};
  const auto header = *reader.Read<PPPOE_HEADER>();
  const PppoeCode code = header.Code;
  std::string tags = Text(reader.Rest());
  const std::string nameAndCookie =
      "\1\2\0\2AC\1\4"s + Text(BytesOf(BigEndian16{static_cast<uint16_t>(Cookie.size())})) + Cookie;
  Padis += code == PppoeCode::Padi;
  Padts += code == PppoeCode::Padt;
  if (code == PppoeCode::Padt) EndedSessions.push_back(header.SessionId);
  if (code == PppoeCode::Padr) LastPadrTags = tags;
  if (!Answers) return;
  if (AnswersOnlyRepeats && (code == PppoeCode::Padi || code == PppoeCode::Padr)) {
    if (!Unanswered_) return void(Unanswered_ = tags);
    tags = *std::exchange(Unanswered_, std::nullopt);
  }
  if (code == PppoeCode::Padi) SendDiscovery(PppoeCode::Pado, 0, tags + nameAndCookie);
  if (code == PppoeCode::Padr && tags.ends_with(Cookie)) {
    BeforePads();
    SendDiscovery(PppoeCode::Pads, Session, tags);
  }
  if (code != PppoeCode::SessionData) return;

  const PppProtocol protocol{*reader.ReadBigEndian<uint16_t>()};
  const PppPacket packet = *PppPacket::Parse(reader.Rest());
  Heard_.push_back({protocol, packet.Code, Text(packet.Data)});
  if (protocol == PppProtocol::Lcp) return HearLcp(packet);
  if (protocol == PppProtocol::Ipcp) return HearIpcp(packet);
  HearLogin(protocol, packet);
}

void SimulatedConcentrator::HearLcp(const PppPacket& packet) {
  if (packet.Code == kTerminateRequest && TerminateRequestsToLose-- <= 0) {
    return SendPpp(PppProtocol::Lcp, kTerminateAck, packet.Identifier, "");
  }
  if (packet.Code == kConfigureRequest && std::exchange(NaksLcpMru, false)) {
    return SendPpp(PppProtocol::Lcp, kConfigureNak, packet.Identifier,
                   "\1\4" + Text(BytesOf(BigEndian16{kNakedMru})));
  }
  if (packet.Code == kConfigureRequest && std::exchange(RejectsLcpMagic, false)) {
    return SendPpp(PppProtocol::Lcp, kConfigureReject, packet.Identifier,
                   Text(packet.Data).substr(Text(packet.Data).find("\5\6")));
  }
  if (packet.Code == kConfigureRequest && LcpRequestsToLose-- <= 0) {
    const std::string login = !Login                      ? ""
                              : Login == PppProtocol::Pap ? "\3\4\xC0\x23"
                                                          : "\3\5\xC2\x23\5";
    SendPpp(PppProtocol::Lcp, kConfigureAck, packet.Identifier, Text(packet.Data));
    SendPpp(PppProtocol::Lcp, kConfigureRequest, 1, login + "\5\6PEER");
  }
  if (packet.Code == kConfigureAck && Login == PppProtocol::Chap) {
    SendPpp(PppProtocol::Chap, 1, kChallengeId, Counted(kChallenge) + "AC");
  }
}

void SimulatedConcentrator::HearLogin(PppProtocol protocol, const PppPacket& packet) {
  if (HangsUpAtLogin) return SendDiscovery(PppoeCode::Padt, Session, "");
  const auto digest = MD5Digest({BytesOf(kChallengeId), AsBytes(Password), AsBytes(kChallenge)});
  const bool isPap = protocol == PppProtocol::Pap;
  const std::string expected =
      isPap ? Counted(Name) + Counted(Password) : Counted(AsText(digest)) + Name;
  const uint8_t accepted = isPap ? 2 : 3;
  if (!isPap && ChapVerdictsToLose-- > 0) return;
  SendPpp(protocol, Text(packet.Data) == expected ? accepted : accepted + 1, packet.Identifier, "");
}

void SimulatedConcentrator::HearIpcp(const PppPacket& packet) {
  if (packet.Code != kConfigureRequest) return;
  const std::string asked = Text(packet.Data);
  const std::string address = "\3\6\x0A\x40\0\5"s;
  const std::string dns = Text(kNameServer.Addr);
  const std::string granted =
      RejectsDnsOptions ? address : address + "\x81\6" + dns + "\x83\6" + dns;
  if (RejectsAddress) {
    SendPpp(PppProtocol::Ipcp, kConfigureReject, packet.Identifier,
            asked.substr(0, address.size()));
  } else if (asked.size() > granted.size()) {
    SendPpp(PppProtocol::Ipcp, kConfigureReject, packet.Identifier, asked.substr(address.size()));
  } else if (asked != granted) {
    SendPpp(PppProtocol::Ipcp, kConfigureNak, packet.Identifier, granted);
  } else {
    SendPpp(PppProtocol::Ipcp, kConfigureAck, packet.Identifier, asked);
    SendPpp(PppProtocol::Ipcp, kConfigureRequest, 1, "\3\6\x0A\x40\0\1"s);
  }
}
