#include "update/net/interfaces.h"

#include "platform/protocol.h"
#include "platform/protocols/setup_services.h"
#include "platform/settings.h"
#include "update/net/cable.h"
#include "update/net/dns_client.h"
#include "update/net/http_client.h"
#include "update/net/pppoe/service.h"
#include "update/net/unzip.h"
#include "update/net/usb_copy.h"

namespace net {

constinit EFI_IPv4_ADDRESS gStationAddress{};
constinit EFI_IPv4_ADDRESS gDnsServerAddress{};

namespace {

constinit EFI_HANDLE gNetworkClientHandle = nullptr;
constinit EFI_IPv4_ADDRESS gServerAddress{};
constexpr std::u16string_view kDefaultFileName = u"\\Download.zip";
constinit char16_t gOutputFileName[128] = u"\\Download.zip";
constinit std::unique_ptr<DNS_INSTANCE> gDns;
constinit std::unique_ptr<HTTP_INSTANCE> gHttp;
constinit std::unique_ptr<PPPOE_SERVICE> gPppoe;

// The cards whose driver binds that protocol, for an interface's DeviceHandle.
template <typename Protocol>
EFI_STATUS LocateCards(size_t* count, EFI_HANDLE** handles, std::string_view failure) {
  const EFI_STATUS status =
      gBS->LocateHandleBuffer(ByProtocol, &Protocol::kBindingGuid, nullptr, count, handles);
  Failed(status, failure);
  return status;
}

// Frees the old instance first, so that its ports and children are available to the new one.
template <typename Instance, typename... Arguments>
EFI_STATUS Replace(std::unique_ptr<Instance>& current, Instance** made,
                   const Arguments&... arguments) {
  current.reset();
  current = MakeUnique<Instance>(arguments...);
  *made = current.get();
  if (!current) DebugPrint("Allocate memory fail\n");
  return current ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS CableStart(CABLE_CONNECTION_INTERFACE* self, EFI_HANDLE card,
                      EFI_IP4_IPCONFIG_DATA* config) {
  if (self && card && config) return Cable_Init(card, *config);
  DebugPrint("Cable_Init invalid parameters!\n");
  return EFI_INVALID_PARAMETER;
}

EFI_STATUS PPPOEInit(PPPOE_CONNECTION_INTERFACE*, EFI_HANDLE card, PPPOE_SERVICE** service,
                     const PPPOE_LOGIN_CONFIG* login) {
  DebugPrint("PPPOE Start\n");
  *service = nullptr;
  if (!card) return EFI_ABORTED;
  if (!IsProtocolInstalled(SETUP_SERVICES_INTERFACE::kGuid)) return EFI_NOT_FOUND;
  DebugPrint("ConfigPtr->Login_Name = %a\n", UpToTerminator(login->Login_Name));

  EFI_STATUS status = Replace(gPppoe, service, *login);
  if (!EFI_ERROR(status)) status = gPppoe->Open(card);
  if (EFI_ERROR(status)) gPppoe.reset();
  *service = gPppoe.get();
  return status;
}

EFI_STATUS PPPOE_Stop(PPPOE_CONNECTION_INTERFACE*, PPPOE_SERVICE* service) {
  DebugPrint("PPPOE_Stop start\n");
  if (!service || service != gPppoe.get()) return EFI_NOT_STARTED;
  gPppoe.reset();
  return EFI_SUCCESS;
}

EFI_STATUS DNSInit(DNS_CLIENT_INTERFACE*, DNS_INSTANCE** instance, EFI_IPv4_ADDRESS mask) {
  DebugPrint("DNS Init Start\n");
  return Replace(gDns, instance, Endpoints{gStationAddress, mask, gDnsServerAddress});
}

EFI_STATUS DNS_GetIPbyName(DNS_CLIENT_INTERFACE*, DNS_INSTANCE* instance, const char* host) {
  return instance->GetIPbyName(ViewOf(host), gServerAddress);
}

EFI_STATUS DNS_GetIdxIPbyName(DNS_CLIENT_INTERFACE* self, DNS_INSTANCE* instance) {
  return DNS_GetIPbyName(self, instance, kUpdateServerHost);
}

EFI_STATUS StrToIPv4(const char16_t* text, EFI_IPv4_ADDRESS* address) {
  if (address) *address = ParseIpv4(ViewOf(text)).value_or(*address);
  return EFI_SUCCESS;
}

EFI_STATUS HTTPInit(HTTP_CLIENT_INTERFACE*, HTTP_INSTANCE** instance, EFI_IPv4_ADDRESS station,
                    EFI_IPv4_ADDRESS mask) {
  DebugPrint("HTTP Init Start\n");
  return Replace(gHttp, instance, station, mask);
}

EFI_STATUS Disconnect(HTTP_CLIENT_INTERFACE*, HTTP_INSTANCE* instance) {
  if (!instance || instance != gHttp.get()) return EFI_NOT_STARTED;
  return std::exchange(gHttp, nullptr)->Disconnect();
}

EFI_STATUS Download_File(DOWNLOAD_INTERFACE* self, const char* host, const char* path, bool unzip,
                         bool copyToUsb, uint8_t** image, size_t* size) {
  DebugPrint("Download_File\n");
  if (!path) return EFI_INVALID_PARAMETER;
  if (!gHttp || self->HttpInstance != gHttp.get()) return EFI_NOT_STARTED;
  ByteBuffer archive;
  EFI_STATUS status = gHttp->Fetch(ViewOf(host), path, kMaxArchiveSize, archive);
  if (Failed(status, "HTTP_RecieveFile Fail\n")) return status;
  DebugPrint("HTTPptr->zipRomSize = %d\n", archive.size());

  ArchiveMember rom;
  if (unzip) status = UnzipRom(archive, rom);
  if (Failed(status, "File Unzip fail, Status = %r\n")) {
    // Whatever else is wrong with it, the archive is what the server has.
    return status == EFI_OUT_OF_RESOURCES ? status : kUnusableArchive;
  }
  // Set at every download: a nameless member must not take the name of the one before.
  CopyText(gOutputFileName, rom.Name.empty() ? kDefaultFileName : rom.Name.view());
  if (copyToUsb) CopyFileToUSB(gOutputFileName, unzip ? rom.Data : archive);
  if (unzip) {
    *size = rom.Data.size();
    *image = rom.Data.Release();
    DebugPrint("*Rom = %x\n*RomSize = %d\n", *image, *size);
  }
  return EFI_SUCCESS;
}

EFI_STATUS GetDownloadProgress(DOWNLOAD_INTERFACE*, uint64_t* total, uint64_t* received) {
  const DownloadProgress progress = gHttp ? gHttp->Progress() : DownloadProgress{};
  *total = progress.Total;
  *received = progress.Received;
  return EFI_SUCCESS;
}

constexpr DNS_CLIENT_INTERFACE kDnsClient{
    .DNSDeviceHandle =
        [](auto*, size_t* count, EFI_HANDLE** cards) {
          return LocateCards<EFI_UDP4_PROTOCOL>(count, cards, "DNS : Locate Handle Buffer = %r\n");
        },
    .DNSInit = DNSInit,
    .DNSConnect = [](auto*, EFI_HANDLE card, auto* routes,
                     DNS_INSTANCE* dns) { return dns->Connect(card, routes); },
    .GetIPbyName = DNS_GetIPbyName,
    .GetIdxIPbyName = DNS_GetIdxIPbyName,
};

constexpr HTTP_CLIENT_INTERFACE kHttpClient{
    .DeviceHandle =
        [](auto*, size_t* count, EFI_HANDLE** cards) {
          return LocateCards<EFI_TCP4_PROTOCOL>(count, cards, "Locate Handle Buffer = %r\n");
        },
    .StrToIPv4 = StrToIPv4,
    .HTTPInit = HTTPInit,
    .HTTPConnect = [](auto*, EFI_HANDLE card, auto* routes,
                      HTTP_INSTANCE* http) { return http->Connect(card, gServerAddress, routes); },
    .GET_Idx = [](auto*, HTTP_INSTANCE* http, const char* host,
                  const char* path) { return http->GET_Idx(ViewOf(host), ViewOf(path)); },
    .Disconnect = Disconnect,
    .OutputFileName = gOutputFileName,
};

constexpr PPPOE_CONNECTION_INTERFACE kPppoeConnection{
    .DeviceHandle =
        [](auto*, size_t* count, EFI_HANDLE** cards) {
          return LocateCards<EFI_MANAGED_NETWORK_PROTOCOL>(count, cards,
                                                           "Error: Locate Handle Buffer = %r\n");
        },
    .PPPOEInit = PPPOEInit,
    .Discovery = [](auto*, PPPOE_SERVICE* service) { return service->Discovery(); },
    .Session = [](auto*, PPPOE_SERVICE* service, auto* address,
                  auto* dns) { return service->Session(*address, *dns); },
    .Stop = PPPOE_Stop,
};

constexpr CABLE_CONNECTION_INTERFACE kCableConnection{
    .DeviceHandle =
        [](auto*, size_t* count, EFI_HANDLE** cards) {
          return LocateCards<EFI_DHCP4_PROTOCOL>(count, cards,
                                                 "Locate Handle Buffer support Ip4 Config2 = %r\n");
        },
    .Start = CableStart,
    .Stop = [](auto*) { return EFI_SUCCESS; },  // The lease simply runs out.
};

constinit NetworkClient gClient{
    .Dns = kDnsClient,
    .Http = kHttpClient,
    .Pppoe = kPppoeConnection,
    .Cable = kCableConnection,
    .Download = {.Download_File = Download_File, .GetDownloadProgress = GetDownloadProgress},
};

}  // namespace

NetworkClient* InstallNetworkClientInterfaces() {
  if (gNetworkClientHandle) return &gClient;
  auto& [dns, http, pppoe, cable, download] = gClient;
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = gBS->InstallMultipleProtocolInterfaces(
      &handle, &dns.kGuid, &dns, &http.kGuid, &http, &pppoe.kGuid, &pppoe, &cable.kGuid, &cable,
      &download.kGuid, &download, nullptr);
  if (EFI_ERROR(status)) return nullptr;

  gNetworkClientHandle = dns.ControllerHandle = http.ControllerHandle = pppoe.ControllerHandle =
      handle;
  dns.ImageHandle = http.ImageHandle = pppoe.ImageHandle = cable.ImageHandle = gImageHandle;
  for (const EFI_GUID* guid :
       {&dns.kGuid, &http.kGuid, &pppoe.kGuid, &cable.kGuid, &download.kGuid}) {
    void* opened = nullptr;
    gBS->OpenProtocol(handle, guid, &opened, gImageHandle, handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
  }
  return &gClient;
}

void ReleaseNetworkInstances() {
  gClient.Http.HttpInstance = gClient.Download.HttpInstance = nullptr;
  gHttp.reset();
  gDns.reset();
}

}  // namespace net
