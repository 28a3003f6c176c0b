#include "update/connection.h"

#include "platform/protocol.h"
#include "platform/settings.h"
#include "update/net/cable.h"
#include "update/net/common.h"
#include "update/net/interfaces.h"

namespace {

constexpr EFI_IPv4_ADDRESS kHostMask{{255, 255, 255, 255}};
constexpr int kLookupRetries = 2;
constexpr size_t kCardsWithFallback = 2;

// A link that is up: the card's position in every layer's list of cards, and our addresses on it.
struct Link {
  const EFI_IP4_IPCONFIG_DATA* Routes() const { return Config.RouteTable ? &Config : nullptr; }

  size_t CardIndex = 0;
  EFI_IP4_IPCONFIG_DATA Config{};
  EFI_IPv4_ADDRESS NameServer{};
  net::PPPOE_SERVICE* Pppoe = nullptr;
};

constinit net::NetworkClient* gClient = nullptr;
constinit Link gLink;
constinit const char* gUpdateServerHost = nullptr;

// The cards that an interface of the network client offers, in its order.
template <typename Interface>
Vector<EFI_HANDLE> ListCards(Interface& layer, net::DeviceLister<Interface> list) {
  size_t count = 0;
  EFI_HANDLE* cards = nullptr;
  if (EFI_ERROR(list(&layer, &count, &cards))) return {};
  return Vector<EFI_HANDLE>::Adopt(cards, count);
}

// Null when the layer knows fewer cards, which its Connect then refuses.
template <typename Interface>
EFI_HANDLE CardOfLink(Interface& layer, net::DeviceLister<Interface> list) {
  const Vector<EFI_HANDLE> cards = ListCards(layer, list);
  return gLink.CardIndex < cards.size() ? cards[gLink.CardIndex] : nullptr;
}

EFI_IPv4_ADDRESS PublicResolver() {
  EFI_IPv4_ADDRESS address{};
  gClient->Http.StrToIPv4(kPublicResolver, &address);
  return address;
}

bool ResolveServer() {
  auto& dns = gClient->Dns;
  EFI_HANDLE card = CardOfLink(dns, dns.DNSDeviceHandle);
  net::gStationAddress = gLink.Config.StationAddress;
  net::gDnsServerAddress = gLink.NameServer;
  // A PPPoE peer need not name a server, and waiting for 0.0.0.0 would get us nowhere.
  if (gLink.NameServer == EFI_IPv4_ADDRESS{}) net::gDnsServerAddress = PublicResolver();
  for (int retries = 0;; ++retries) {
    net::DNS_INSTANCE* instance = nullptr;
    if (EFI_ERROR(dns.DNSInit(&dns, &instance, gLink.Config.SubnetMask))) return false;
    if (EFI_ERROR(dns.DNSConnect(&dns, card, gLink.Routes(), instance))) return false;
    const EFI_STATUS status = dns.GetIPbyName(&dns, instance, gUpdateServerHost);
    if (status != EFI_TIMEOUT || retries == kLookupRetries) return status == EFI_SUCCESS;
    net::gDnsServerAddress = PublicResolver();
  }
}

ConnectResult ConnectToServer() {
  auto& http = gClient->Http;
  net::HTTP_INSTANCE* instance = nullptr;
  const bool connected = ResolveServer() &&
                         !EFI_ERROR(http.HTTPInit(&http, &instance, gLink.Config.StationAddress,
                                                  gLink.Config.SubnetMask)) &&
                         !EFI_ERROR(http.HTTPConnect(&http, CardOfLink(http, http.DeviceHandle),
                                                     gLink.Routes(), instance));
  if (!connected) return ConnectResult::NoServer;
  http.HttpInstance = gClient->Download.HttpInstance = instance;
  return ConnectResult::Connected;
}

// Runs `attempt` on the first card and, when it fails and there are just two, on the second.
template <typename Attempt>
ConnectResult TryCards(const Vector<EFI_HANDLE>& cards, Attempt attempt) {
  const size_t attempts =
      cards.size() == kCardsWithFallback ? kCardsWithFallback : std::min<size_t>(cards.size(), 1);
  ConnectResult result = ConnectResult::NoLink;
  bool refused = false;
  for (size_t index = 0;
       index < attempts && result != ConnectResult::Connected && !net::IsCancelRequested();
       ++index) {
    DisconnectNetwork();
    gLink.CardIndex = index;
    result = attempt(cards[index]);
    refused |= result == ConnectResult::LoginRefused;
  }
  // The user can mend a refused login; a second card without a line says less.
  return refused && result != ConnectResult::Connected ? ConnectResult::LoginRefused : result;
}

ConnectResult StartDhcp(EFI_HANDLE card) {
  auto& cable = gClient->Cable;
  gLink.NameServer = PublicResolver();
  return EFI_ERROR(cable.Start(&cable, card, &gLink.Config)) ? ConnectResult::NoLink
                                                             : ConnectResult::Connected;
}

ConnectResult StartPppoe(EFI_HANDLE card, const net::PPPOE_LOGIN_CONFIG& login) {
  auto& pppoe = gClient->Pppoe;
  if (EFI_ERROR(pppoe.PPPOEInit(&pppoe, card, &gLink.Pppoe, &login))) return ConnectResult::NoLink;
  if (EFI_ERROR(pppoe.Discovery(&pppoe, gLink.Pppoe))) {
    return gLink.CardIndex == 0 ? ConnectResult::NoLink : ConnectResult::NoServer;
  }
  gLink.Config.SubnetMask = kHostMask;
  const EFI_STATUS status =
      pppoe.Session(&pppoe, gLink.Pppoe, &gLink.Config.StationAddress, &gLink.NameServer);
  // The session says so of a PAP or CHAP refusal, and of nothing else.
  if (status == EFI_INVALID_PARAMETER) return ConnectResult::LoginRefused;
  return EFI_ERROR(status) ? ConnectResult::NoServer : ConnectResult::Connected;
}

// Only an answer from the server tells whether a fixed address is on the right card.
ConnectResult ConnectWithFixedAddress(const FixedAddresses& fixed) {
  gLink.NameServer = fixed.NameServer;
  const bool connected =
      !EFI_ERROR(net::FillIpConfig(gLink.Config, fixed.Station, fixed.SubnetMask, fixed.Gateway)) &&
      ConnectToServer() == ConnectResult::Connected;
  return connected ? ConnectResult::Connected : ConnectResult::NoLink;
}

ConnectResult Connect(const ConnectionSettings& settings) {
  if (settings.Type == ConnectionType::FixedAddress) {
    const Vector<EFI_HANDLE> cards = LocateHandles(kIp4ConfigProtocolGuid);
    if (cards.empty()) DebugPrint("Locate Handle Buffer support Ip4 Config = %r\n", EFI_NOT_FOUND);
    return TryCards(cards, [&](EFI_HANDLE) { return ConnectWithFixedAddress(settings.Fixed); });
  }
  const ConnectResult link =
      settings.Type == ConnectionType::Dhcp
          ? TryCards(ListCards(gClient->Cable, gClient->Cable.DeviceHandle), StartDhcp)
          : TryCards(ListCards(gClient->Pppoe, gClient->Pppoe.DeviceHandle),
                     [&](EFI_HANDLE card) { return StartPppoe(card, settings.Login); });
  return link == ConnectResult::Connected ? ConnectToServer() : link;
}

}  // namespace

ConnectResult ConnectNetwork(const ConnectionSettings& settings) {
  gClient = net::InstallNetworkClientInterfaces();
  if (!gClient) return ConnectResult::NoLink;
  gUpdateServerHost = settings.Host;
  const ConnectResult result = Connect(settings);
  if (result != ConnectResult::Connected) DisconnectNetwork();
  return result;
}

void DisconnectNetwork() {
  if (!gClient) return;
  net::ReleaseNetworkInstances();
  if (gLink.Pppoe) {
    gClient->Pppoe.Stop(&gClient->Pppoe, gLink.Pppoe);
  } else {
    gClient->Cable.Stop(&gClient->Cable);
  }
  FreePoolBlock(gLink.Config.RouteTable);
  gLink = {};
}

bool IsNetworkConnected() { return gClient && gClient->Http.HttpInstance && !net::IsLinkLost(); }

const UPDATE_INDEX_ENTRY* FetchNewestImageEntry(const char* indexPath) {
  if (!IsNetworkConnected()) return nullptr;
  auto& http = gClient->Http;
  const EFI_STATUS status = http.GET_Idx(&http, http.HttpInstance, gUpdateServerHost, indexPath);
  return EFI_ERROR(status) ? nullptr : &http.HttpInstance->Index().Summary();
}

EFI_STATUS DownloadImage(const char* path, ByteBuffer& image) {
  if (!IsNetworkConnected()) return EFI_NOT_STARTED;
  auto& download = gClient->Download;
  uint8_t* bytes = nullptr;
  size_t size = 0;
  const EFI_STATUS status =
      download.Download_File(&download, gUpdateServerHost, path,
                             /*unzip=*/true, /*copyToUsb=*/true, &bytes, &size);
  image = ByteBuffer::Adopt(bytes, size);
  return status;
}

net::DownloadProgress GetDownloadProgress() {
  net::DownloadProgress progress;
  if (gClient)
    gClient->Download.GetDownloadProgress(&gClient->Download, &progress.Total, &progress.Received);
  return progress;
}
