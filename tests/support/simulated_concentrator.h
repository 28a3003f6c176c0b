// The far end of a DSL line: a PPPoE access concentrator that can be told to misbehave.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/simulated_network.h"
#include "update/net/ppp/packet.h"

class SimulatedConcentrator {
 public:
  static constexpr MacAddress kAddress{0x52, 0x54, 0, 0, 0, 0xAC};
  static constexpr uint16_t kSessionId = 0x1234;
  static constexpr EFI_IPv4_ADDRESS kNameServer{{10, 64, 0, 53}};
  static constexpr uint16_t kNakedMru = 1400;

  explicit SimulatedConcentrator(SimulatedNetwork& network);

  void SendDiscovery(PppoeCode code, uint16_t session, const std::string& tags,
                     const MacAddress& from = kAddress);
  void SendPpp(net::PppProtocol protocol, uint8_t code, uint8_t identifier,
               const std::string& data);

  // The packets of one protocol and code that the client has sent, each without its header.
  std::vector<std::string> Heard(net::PppProtocol protocol, uint8_t code) const;

  std::optional<net::PppProtocol> Login = net::PppProtocol::Pap;
  std::string Name = "subscriber";
  std::string Password = "open sesame";
  // Sent in the PADO, and wanted back in the PADR.
  std::string Cookie = "nom";
  bool Answers = true;
  bool RejectsDnsOptions = false;
  bool RejectsAddress = false;
  bool HangsUpAtLogin = false;
  // Verdicts on a CHAP response that the line loses; a repeated response is judged again.
  int ChapVerdictsToLose = 0;
  // Answers the client's first LCP request with a Nak of its packet size, or a Reject of its magic
  // number, before it acknowledges one.
  bool NaksLcpMru = false;
  bool RejectsLcpMagic = false;
  int LcpRequestsToLose = 0;
  // Terminate-Requests that the line loses; the others are acknowledged.
  int TerminateRequestsToLose = 0;
  // Answers a PADI or PADR only once the client has repeated it, and then the first of the two, as
  // over a line whose round trip takes longer than the client waits before it repeats.
  bool AnswersOnlyRepeats = false;
  int Padis = 0;
  int Padts = 0;
  // The session that the next PADS opens, and in which it sends.
  uint16_t Session = kSessionId;
  // The sessions that the client has ended, and the tags of its last PADR.
  std::vector<uint16_t> EndedSessions;
  std::string LastPadrTags;
  // Runs before a PADR is answered, as late frames of another session would arrive.
  std::function<void()> BeforePads = [] {};

 private:
  struct Packet {
    net::PppProtocol Protocol;
    uint8_t Code;
    std::string Data;
  };

  void SendFrame(const MacAddress& from, uint16_t type, PppoeCode code, uint16_t session,
                 const std::string& payload);
  void Hear(const std::string& frame);
  void HearLcp(const net::PppPacket& packet);
  void HearLogin(net::PppProtocol protocol, const net::PppPacket& packet);
  void HearIpcp(const net::PppPacket& packet);

  SimulatedNetwork& Network_;
  std::optional<std::string> Unanswered_;
  std::vector<Packet> Heard_;
};
