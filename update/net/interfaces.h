// The network client's five interfaces, through which the internet update uses it.
//
// The client keeps one DNS instance, one HTTP instance and one PPPoE service. Each Init replaces
// the one before it, whose pointer must not be used again.
#pragma once

#include "platform/uefi/network.h"

namespace net {

class DNS_INSTANCE;
class HTTP_INSTANCE;
class PPPOE_SERVICE;
struct PPPOE_LOGIN_CONFIG;

// What DNSInit takes as this machine and its name server.
extern constinit EFI_IPv4_ADDRESS gStationAddress;
extern constinit EFI_IPv4_ADDRESS gDnsServerAddress;

// Lists the cards that the interface can use, in pool memory that the caller frees.
template <typename Interface>
using DeviceLister = EFI_STATUS (*)(Interface* self, size_t* count, EFI_HANDLE** handles);

struct CABLE_CONNECTION_INTERFACE {
  static constexpr EFI_GUID kGuid{
      0xAD5308BB, 0x8507, 0x4A42, {0xA9, 0x17, 0x45, 0x37, 0x0E, 0xDB, 0xCF, 0xFB}};
  using Self = CABLE_CONNECTION_INTERFACE;

  EFI_HANDLE ImageHandle;
  DeviceLister<Self> DeviceHandle;
  EFI_STATUS (*Start)(Self* self, EFI_HANDLE card, EFI_IP4_IPCONFIG_DATA* config);
  EFI_STATUS (*Stop)(Self* self);
};
static_assert(sizeof(CABLE_CONNECTION_INTERFACE) == 4 * sizeof(void*));

struct PPPOE_CONNECTION_INTERFACE {
  static constexpr EFI_GUID kGuid{
      0x22F737C9, 0xF55B, 0x4DAF, {0xAC, 0x4E, 0xD7, 0x5E, 0xB6, 0x0F, 0xE6, 0x5A}};
  using Self = PPPOE_CONNECTION_INTERFACE;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  DeviceLister<Self> DeviceHandle;
  EFI_STATUS (*PPPOEInit)(Self* self, EFI_HANDLE card, PPPOE_SERVICE** service,
                          const PPPOE_LOGIN_CONFIG* login);
  EFI_STATUS (*Discovery)(Self* self, PPPOE_SERVICE* service);
  EFI_STATUS (*Session)(Self* self, PPPOE_SERVICE* service, EFI_IPv4_ADDRESS* address,
                        EFI_IPv4_ADDRESS* primaryDns);
  // Hangs up, and frees the service.
  EFI_STATUS (*Stop)(Self* self, PPPOE_SERVICE* service);
};
static_assert(sizeof(PPPOE_CONNECTION_INTERFACE) == 7 * sizeof(void*));

struct DNS_CLIENT_INTERFACE {
  static constexpr EFI_GUID kGuid{
      0x523E5D4F, 0x0EEA, 0x44E3, {0x95, 0x13, 0xD1, 0x5B, 0x92, 0xD2, 0x0F, 0x96}};
  using Self = DNS_CLIENT_INTERFACE;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  DeviceLister<Self> DNSDeviceHandle;
  EFI_STATUS (*DNSInit)(Self* self, DNS_INSTANCE** instance, EFI_IPv4_ADDRESS mask);
  EFI_STATUS (*DNSConnect)(Self* self, EFI_HANDLE card, const EFI_IP4_IPCONFIG_DATA* routes,
                           DNS_INSTANCE* instance);
  // The address found is the one that HTTPConnect connects to. Only EFI_SUCCESS means found.
  EFI_STATUS (*GetIPbyName)(Self* self, DNS_INSTANCE* instance, const char* host);
  EFI_STATUS (*GetIdxIPbyName)(Self* self, DNS_INSTANCE* instance);
};
static_assert(sizeof(DNS_CLIENT_INTERFACE) == 7 * sizeof(void*));

struct HTTP_CLIENT_INTERFACE {
  static constexpr EFI_GUID kGuid{
      0x91B026B9, 0x6411, 0x4E82, {0x84, 0x26, 0x3A, 0xB1, 0x7C, 0x27, 0xFC, 0x56}};
  using Self = HTTP_CLIENT_INTERFACE;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  HTTP_INSTANCE* HttpInstance;
  DeviceLister<Self> DeviceHandle;
  // Succeeds always, and leaves `address` alone when the text is none.
  EFI_STATUS (*StrToIPv4)(const char16_t* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS (*HTTPInit)(Self* self, HTTP_INSTANCE** instance, EFI_IPv4_ADDRESS station,
                         EFI_IPv4_ADDRESS mask);
  EFI_STATUS (*HTTPConnect)(Self* self, EFI_HANDLE card, const EFI_IP4_IPCONFIG_DATA* routes,
                            HTTP_INSTANCE* instance);
  EFI_STATUS (*GET_Idx)(Self* self, HTTP_INSTANCE* instance, const char* host, const char* path);
  void* Reserved;
  // Closes the connection, and frees the instance.
  EFI_STATUS (*Disconnect)(Self* self, HTTP_INSTANCE* instance);
  char16_t* OutputFileName;
};
static_assert(sizeof(HTTP_CLIENT_INTERFACE) == 11 * sizeof(void*));

// What Download_File gives for an archive that arrived whole but holds no image that unpacks. It
// is a status of the driver's own (both top bits set), so no failure of the transfer, whatever the
// firmware reports, can be taken for it.
inline constexpr EFI_STATUS kUnusableArchive = kErrorBit | EFI_STATUS{1} << 62 | 1;

struct DOWNLOAD_INTERFACE {
  static constexpr EFI_GUID kGuid{
      0xF43B7AC1, 0xF230, 0x4037, {0xB2, 0x08, 0x09, 0x5D, 0x64, 0x85, 0x8C, 0xB6}};
  using Self = DOWNLOAD_INTERFACE;

  HTTP_INSTANCE* HttpInstance;
  // With `unzip`, a success hands over the unpacked image in pool memory that the caller frees, and
  // kUnusableArchive says that the archive came but is of no use. Any other failure is the
  // transfer's, or a shortage of memory.
  EFI_STATUS (*Download_File)(Self* self, const char* host, const char* path, bool unzip,
                              bool copyToUsb, uint8_t** image, size_t* size);
  EFI_STATUS (*GetDownloadProgress)(Self* self, uint64_t* total, uint64_t* received);
};
static_assert(sizeof(DOWNLOAD_INTERFACE) == 3 * sizeof(void*));

struct NetworkClient {
  DNS_CLIENT_INTERFACE Dns;
  HTTP_CLIENT_INTERFACE Http;
  PPPOE_CONNECTION_INTERFACE Pppoe;
  CABLE_CONNECTION_INTERFACE Cable;
  DOWNLOAD_INTERFACE Download;
};

// Installs the five on one handle, the first time that it is called. Null when that fails.
NetworkClient* InstallNetworkClientInterfaces();

// Frees the DNS and HTTP instances with their children, without a word to the server.
void ReleaseNetworkInstances();

}  // namespace net
