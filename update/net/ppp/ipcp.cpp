#include "update/net/ppp/ipcp.h"

#include "update/net/common.h"

namespace net {
namespace {

using enum PppState;

enum IpcpOption : uint8_t { kIpAddress = 3, kPrimaryDns = 129, kSecondaryDns = 131 };

// clang-format off
constexpr PppTransitionTable kTransitions{{
  // Closing  Stopping          ReqSent           AckRcvd           AckSent           Opened
  {{{},     {},               {kSca, AckSent},  {kSca, Opened},   {kSca},           {kScr | kSca, AckSent}}},  // GoodRequest
  {{{},     {},               {kSca},           {kSca},           {kSca, ReqSent},  {kScr | kSca, ReqSent}}},  // BadRequest
  {{{},     {},               {kNone, AckRcvd}, {kScr, ReqSent},  {kNone, Opened},  {kScr, ReqSent}}},         // Ack
  {{{},     {},               {kScr},           {kScr, ReqSent},  {kScr},           {kScr, ReqSent}}},         // Nak
  {{{},     {},               {kNone, Stopped}, {kNone, Stopped}, {kNone, Stopped}, {kStr, Stopping}}},        // FatalReject
  {{{},     {kSta, Starting}, {kSta},           {kSta, ReqSent},  {kSta, ReqSent},  {kSta, Stopping}}},        // TerminateRequest
  {{{},     {kNone, Stopped}, {},               {kNone, ReqSent}, {},               {kScr, ReqSent}}},         // TerminateAck
  {{{},     {kScj},           {kScj},           {kScj},           {kScj},           {kScj}}},                  // CodeReject
  {{{},     {kScj},           {kScj},           {kScj},           {kScj},           {kScj}}},                  // EchoRequest
  {{{},     {},               {kScj},           {kScj},           {kScj},           {kScj}}},                  // EchoReply
  {{{},     {kScj},           {kScj},           {kScj},           {kScj},           {kScj}}},                  // DiscardRequest
  {{{},     {kScj},           {kScj},           {kScj},           {kScj},           {kScj}}},                  // UnknownCode
}};
// clang-format on

std::string_view LogFormatFor(uint8_t option) {
  if (option == kIpAddress) return "PPPoE NCP_IP_ADDRESS IP = %d.%d.%d.%d\n";
  if (option == kPrimaryDns) return "PPPoE NCP_PRIMARY_DNS_ADDRESS IP = %d.%d.%d.%d\n";
  return "PPPoE NCP_SECONDARY_DNS_ADDRESS IP = %d.%d.%d.%d\n";
}

}  // namespace

IPCP_SERVICE::IPCP_SERVICE(PppOutput& output)
    : PppNegotiator(PppProtocol::Ipcp, kTransitions, output),
      Address_{kIpAddress},
      PrimaryDns_{kPrimaryDns},
      SecondaryDns_{kSecondaryDns} {}

void IPCP_SERVICE::PPP_NCP_IP_Interpret(const PppPacket& packet) {
  const PppState before = State();
  DebugPrint("PPP NCP IP Interpret\n");
  if (before == ReqSent) DebugPrint("NCP_IP_Req_Sent_State\n");
  if (before == AckSent) DebugPrint("NCP_IP_Ack_Sent_State\n");
  if (packet.Code == kConfigureRequest) DebugPrint("NCP_Configure_Req_Check\n");
  if (packet.Code == kConfigureReject) DebugPrint("NCP_IP_Configure_Reject_Check\n");
  Receive(packet);
  if (before != Opened && State() == Opened) DebugPrint("IPCP Current State = OPENED\n");
}

IPCP_SERVICE::Wish* IPCP_SERVICE::FindWish(uint8_t type) {
  for (Wish* wish : {&Address_, &PrimaryDns_, &SecondaryDns_}) {
    if (wish->Type == type) return wish;
  }
  return nullptr;
}

void IPCP_SERVICE::WriteRequest(ByteWriter& options) {
  DebugPrint("NCP_IP_Send_Config_Req\n");
  for (const Wish& wish : {Address_, PrimaryDns_, SecondaryDns_}) {
    if (wish.Wanted) WriteOption(options, wish.Type, wish.Value);
  }
}

void IPCP_SERVICE::CheckRequested(const PppOption& option, Objections& objections) {
  Wish* wish = FindWish(option.Type);
  const auto address = option.As<EFI_IPv4_ADDRESS>();
  if (wish && address) LogAddress(LogFormatFor(option.Type), *address);
  // That is the peer's own address, which is none of our business.
  if (wish == &Address_ && address) return;

  if (wish && address && *address != EFI_IPv4_ADDRESS{}) {
    wish->Value = *address;
  } else {
    objections.Reject.WriteBytes(option.Whole);  // Unknown, or a name server that we cannot name.
  }
}

void IPCP_SERVICE::TakeSuggested(const PppOption& option) {
  if (Wish* wish = FindWish(option.Type)) {
    wish->Value = option.As<EFI_IPv4_ADDRESS>().value_or(wish->Value);
  }
}

bool IPCP_SERVICE::DropRejected(const PppOption& option) {
  Wish* wish = FindWish(option.Type);
  if (wish == &Address_) return false;
  if (wish) wish->Wanted = false;
  return true;
}

}  // namespace net
