#include "update/net/dns_client.h"

#include "update/net/dns_message.h"

namespace net {

EFI_STATUS DNS_INSTANCE::Connect(EFI_HANDLE card, const EFI_IP4_IPCONFIG_DATA* routes) {
  if (!card) return EFI_ABORTED;
  DebugPrint("DNS Connect start\n");
  return Session_.Open(card, Endpoints_, routes);
}

EFI_STATUS DNS_INSTANCE::GetIPbyName(std::string_view host, EFI_IPv4_ADDRESS& address) {
  const auto id = static_cast<uint16_t>(GetClockRandom());
  DebugPrint("DNS_GetIPbyName TransactionID = %X\n", id);
  const auto query = BuildDnsQuery(id, host);
  EFI_STATUS status = query ? Session_.DNSTransmit(*query) : EFI_INVALID_PARAMETER;
  if (Failed(status, "DNSTransmit Fail\n")) return status;

  DebugPrint("DNS Receive\n");
  ByteBuffer answer;
  status = Session_.UDPReceive(answer);
  if (Failed(status, "DNS Receive Fail: %r\n")) return status;
  DebugPrint("RxData size = %d\n", answer.size());
  LogBytes("RxData = ", answer);

  const auto found = ParseDnsAnswer(*query, answer);
  if (!found) return kNoUsableAnswer;
  address = *found;
  LogAddress("RemoteIP = %d.%d.%d.%d\n", address);
  return EFI_SUCCESS;
}

}  // namespace net
