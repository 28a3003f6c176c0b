#include "update/net/ppp/lcp.h"

#include "update/net/common.h"

namespace net {
namespace {

using enum PppState;

enum LcpOption : uint8_t {
  kMaximumReceiveUnit = 1,
  kAsyncControlMap = 2,
  kAuthenticationProtocol = 3,
  kMagicNumber = 5,
  kProtocolFieldCompression = 7,
  kAddressFieldCompression = 8,
  kFrameCheckAlternatives = 9,
};

constexpr uint8_t kChapWithMd5 = 5;

// clang-format off
constexpr PppTransitionTable kTransitions{{
  // Closing           Stopping          ReqSent           AckRcvd           AckSent           Opened
  {{{},              {},               {kSca, AckSent},  {kSca, Opened},   {kSca},           {kScr | kSca, AckSent}}},  // GoodRequest
  {{{},              {},               {kSca},           {kSca},           {kSca, ReqSent},  {kScr | kSca, ReqSent}}},  // BadRequest
  {{{},              {},               {kNone, AckRcvd}, {kScr, ReqSent},  {kNone, Opened},  {kScr, ReqSent}}},         // Ack
  {{{},              {},               {kScr},           {kScr, ReqSent},  {kScr},           {kScr, ReqSent}}},         // Nak
  {},                                                                                        // FatalReject: LCP can do without any option.
  {{{kSta},          {kSta, Starting}, {kSta},           {kSta, ReqSent},  {kSta, ReqSent},  {kSta, Stopping}}},        // TerminateRequest
  {{{kNone, Closed}, {kNone, Stopped}, {},               {kNone, ReqSent}, {},               {kScr, ReqSent}}},         // TerminateAck
  {{{kNone, Closed}, {kNone, Stopped}, {kNone, Stopped}, {kNone, Stopped}, {kNone, Stopped}, {kStr, Stopping}}},        // CodeReject
  {{{},              {},               {kSer},           {kSer},           {kSer},           {kSer}}},                  // EchoRequest
  {{{kScj},          {kScj},           {kScj},           {kScj},           {kScj},           {}}},                      // EchoReply
  {},                                                                                                                   // DiscardRequest
  {{{kScj},          {kScj},           {kScj},           {kScj},           {kScj},           {kScj}}},                  // UnknownCode
}};
// clang-format on

constexpr std::string_view kStateLogs[] = {"LCP Closing State\n",  "LCP Stopping State\n",
                                           "LCP Req Sent State\n", "LCP Ack Rcvd State\n",
                                           "LCP Ack Sent State\n", "LCP Open State\n"};

}  // namespace

LCP_SERVICE::LCP_SERVICE(PppOutput& output)
    : PppNegotiator(PppProtocol::Lcp, kTransitions, output) {
  MagicNumber_ = AnotherMagicNumber();
}

void LCP_SERVICE::PPP_LCP_Interpret(const PppPacket& packet) {
  const PppState before = State();
  DebugPrint("LCPCurrentState = %x\nPPP_LCP_Interpret\n", before);
  if (before < Closing) return;
  DebugPrint(kStateLogs[static_cast<size_t>(before) - static_cast<size_t>(Closing)]);
  DebugPrint("received LCP code is %d\n", packet.Code);

  if (packet.Code == kConfigureRequest) {
    DebugPrint("LCP_Configure_Req_Check\n");
    Authentication_.reset();  // Only the request that we acknowledge last counts.
  }
  Receive(packet);
  if (before != Opened && State() == Opened) DebugPrint("Set LCPCurrentState to OPEND\n");
}

void LCP_SERVICE::LCP_Send_Protocol_Reject(uint16_t protocol, ByteSpan packet) {
  const uint8_t identifier = ReadAt<uint8_t>(packet, 1).value_or(0);
  Output_.Send(PppProtocol::Lcp, kProtocolReject, identifier,
               {BytesOf(BigEndian16{protocol}), packet});
}

void LCP_SERVICE::WriteRequest(ByteWriter& options) {
  DebugPrint("LCP Send Config Req\n");
  if (Mru_) WriteOption(options, kMaximumReceiveUnit, BigEndian16{*Mru_});
  if (MagicNumber_) WriteOption(options, kMagicNumber, SwapBytes(*MagicNumber_));
}

void LCP_SERVICE::CheckRequested(const PppOption& option, Objections& objections) {
  switch (option.Type) {
    case kAuthenticationProtocol:
      return CheckAuthentication(option, objections);
    case kMagicNumber:
      // Our own number coming back suggests that the line is looped.
      if (MagicNumber_ && option.As<uint32_t>() == SwapBytes(*MagicNumber_)) {
        WriteOption(objections.Nak, kMagicNumber, SwapBytes(AnotherMagicNumber()));
      }
      return;
    case kMaximumReceiveUnit:
    case kAsyncControlMap:
    case kProtocolFieldCompression:
    case kAddressFieldCompression:
    case kFrameCheckAlternatives:
      return;
    default:
      objections.Reject.WriteBytes(option.Whole);
  }
}

void LCP_SERVICE::CheckAuthentication(const PppOption& option, Objections& objections) {
  ByteReader value{option.Value};
  const PppProtocol protocol{value.ReadBigEndian<uint16_t>().value_or(0)};
  if (protocol == PppProtocol::Chap && value.Read<uint8_t>() == kChapWithMd5) {
    DebugPrint("PPP_CHAP_PROTOCOL\n");
    Authentication_ = protocol;
  } else if (protocol == PppProtocol::Pap) {
    DebugPrint("PPP_PAP_PROTOCOL\n");
    Authentication_ = protocol;
  } else {
    WriteOption(objections.Nak, kAuthenticationProtocol,
                BigEndian16{static_cast<uint16_t>(PppProtocol::Pap)});
  }
}

void LCP_SERVICE::TakeSuggested(const PppOption& option) {
  if (option.Type == kMagicNumber && MagicNumber_) MagicNumber_ = AnotherMagicNumber();
  if (const auto size = option.As<BigEndian16>(); size && option.Type == kMaximumReceiveUnit) {
    Mru_ = *size;
  }
}

bool LCP_SERVICE::DropRejected(const PppOption& option) {
  if (option.Type == kMaximumReceiveUnit) Mru_.reset();
  if (option.Type == kMagicNumber) MagicNumber_.reset();
  return true;
}

void LCP_SERVICE::SendEchoReply(const PppPacket& request) {
  DebugPrint("LCP Send Echo Reply\n");
  ByteReader data{request.Data};
  const auto theirs = data.ReadBigEndian<uint32_t>();
  if (!theirs || theirs == MagicNumber_) return;
  Output_.Send(PppProtocol::Lcp, kEchoReply, request.Identifier,
               {BytesOf(SwapBytes(MagicNumber_.value_or(0))), data.Rest()});
}

// Never 0, which is no magic number, and never the present one, though the clock may not have
// moved.
uint32_t LCP_SERVICE::AnotherMagicNumber() const {
  uint32_t number = GetClockRandom();
  while (number == 0 || number == MagicNumber_) ++number;
  return number;
}

}  // namespace net
