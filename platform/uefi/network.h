// The network stack, from the card up to UDP and TCP. Services that nothing here calls are untyped.
#pragma once

#include "platform/uefi/base.h"

constexpr EFI_STATUS EFI_CONNECTION_FIN = kErrorBit | 104;
constexpr EFI_STATUS EFI_CONNECTION_RESET = kErrorBit | 105;

// Makes the children of one protocol, which names the binding's GUID as `kBindingGuid`.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS (*CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* child);
  EFI_STATUS (*DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE child);
};

// The same for every layer.
struct EFI_NETWORK_FRAGMENT {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

// Every layer's token has this form.
template <typename Data>
struct EFI_NETWORK_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  Data Packet;
};

// Simple Network

struct EFI_SIMPLE_NETWORK_MODE {
  uint32_t State;
  uint32_t HwAddressSize;
  uint32_t MediaHeaderSize;
  uint32_t MaxPacketSize;
  uint32_t NvRamSize;
  uint32_t NvRamAccessSize;
  uint32_t ReceiveFilterMask;
  uint32_t ReceiveFilterSetting;
  uint32_t MaxMCastFilterCount;
  uint32_t MCastFilterCount;
  EFI_MAC_ADDRESS MCastFilter[16];
  EFI_MAC_ADDRESS CurrentAddress;
  EFI_MAC_ADDRESS BroadcastAddress;
  EFI_MAC_ADDRESS PermanentAddress;
  uint8_t IfType;
  bool MacAddressChangeable;
  bool MultipleTxSupported;
  bool MediaPresentSupported;
  bool MediaPresent;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xA19832B9, 0xAC25, 0x11D3, {0x9A, 0x2D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

  uint64_t Revision;
  void* ControlServices[10];  // Start to NvData.
  EFI_STATUS (*GetStatus)(EFI_SIMPLE_NETWORK_PROTOCOL* self, uint32_t* interrupts, void** sent);
  EFI_STATUS (*Transmit)(EFI_SIMPLE_NETWORK_PROTOCOL* self, size_t headerSize, size_t size,
                         void* buffer, EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                         uint16_t* protocol);
  EFI_STATUS (*Receive)(EFI_SIMPLE_NETWORK_PROTOCOL* self, size_t* headerSize, size_t* size,
                        void* buffer, EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                        uint16_t* protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_PROTOCOL) == 128);

// Managed Network

struct EFI_MANAGED_NETWORK_CONFIG_DATA {
  uint32_t ReceivedQueueTimeoutValue;
  uint32_t TransmitQueueTimeoutValue;
  uint16_t ProtocolTypeFilter;
  bool EnableUnicastReceive;
  bool EnableMulticastReceive;
  bool EnableBroadcastReceive;
  bool EnablePromiscuousReceive;
  bool FlushQueuesOnReset;
  bool EnableReceiveTimestamps;
  bool DisableBackgroundPolling;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_CONFIG_DATA) == 20);

struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
  EFI_TIME Timestamp;
  EFI_EVENT RecycleEvent;
  uint32_t PacketLength;
  uint32_t HeaderLength;
  uint32_t AddressLength;
  uint32_t DataLength;
  bool BroadcastFlag;
  bool MulticastFlag;
  bool PromiscuousFlag;
  uint16_t ProtocolType;
  void* DestinationAddress;
  void* SourceAddress;
  void* MediaHeader;
  void* PacketData;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_RECEIVE_DATA) == 80);

struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
  EFI_MAC_ADDRESS* DestinationAddress;
  EFI_MAC_ADDRESS* SourceAddress;
  uint16_t ProtocolType;
  uint32_t DataLength;
  uint16_t HeaderLength;
  uint16_t FragmentCount;
  EFI_NETWORK_FRAGMENT FragmentTable[1];
};
static_assert(sizeof(EFI_MANAGED_NETWORK_TRANSMIT_DATA) == 48);

struct EFI_MANAGED_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x7AB33A91, 0xACE5, 0x4326, {0xB5, 0x72, 0xE7, 0xEE, 0x33, 0xD3, 0x9F, 0x16}};
  static constexpr EFI_GUID kBindingGuid{
      0xF36FF770, 0xA7E1, 0x42CF, {0x9E, 0xD2, 0x56, 0xF0, 0xF2, 0x71, 0xF4, 0x4C}};

  using TransmitToken = EFI_NETWORK_TOKEN<EFI_MANAGED_NETWORK_TRANSMIT_DATA*>;
  using ReceiveToken = EFI_NETWORK_TOKEN<EFI_MANAGED_NETWORK_RECEIVE_DATA*>;

  EFI_STATUS (*GetModeData)(EFI_MANAGED_NETWORK_PROTOCOL* self,
                            EFI_MANAGED_NETWORK_CONFIG_DATA* config, EFI_SIMPLE_NETWORK_MODE* mode);
  EFI_STATUS (*Configure)(EFI_MANAGED_NETWORK_PROTOCOL* self,
                          const EFI_MANAGED_NETWORK_CONFIG_DATA* config);
  void* McastIpToMac;
  void* Groups;
  EFI_STATUS (*Transmit)(EFI_MANAGED_NETWORK_PROTOCOL* self, TransmitToken* token);
  EFI_STATUS (*Receive)(EFI_MANAGED_NETWORK_PROTOCOL* self, ReceiveToken* token);
  EFI_STATUS (*Cancel)(EFI_MANAGED_NETWORK_PROTOCOL* self, void* token);
  EFI_STATUS (*Poll)(EFI_MANAGED_NETWORK_PROTOCOL* self);
};
static_assert(sizeof(EFI_MANAGED_NETWORK_PROTOCOL) == 64);

// IPv4

struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x41D94CD2, 0x35B6, 0x455A, {0x82, 0x58, 0xD4, 0xE5, 0x13, 0x34, 0xAA, 0xDD}};
  static constexpr EFI_GUID kBindingGuid{
      0xC51711E7, 0xB4BF, 0x404A, {0xBF, 0xB8, 0x0A, 0x04, 0x8E, 0xF1, 0xFF, 0xE4}};

  void* Services[8];
};

// The first version of IP4 Config, which marks a card whose address can be set.
constexpr EFI_GUID kIp4ConfigProtocolGuid{
    0x3B95AA31, 0x3793, 0x434B, {0x86, 0x67, 0xC8, 0x07, 0x08, 0x92, 0xE0, 0x5E}};

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(sizeof(EFI_IP4_IPCONFIG_DATA) == 24);

// DHCPv4

enum EFI_DHCP4_STATE : uint32_t {
  Dhcp4Stopped,
  Dhcp4Init,
  Dhcp4Selecting,
  Dhcp4Requesting,
  Dhcp4Bound,
  Dhcp4Renewing,
  Dhcp4Rebinding,
  Dhcp4InitReboot,
  Dhcp4Rebooting,
};

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  void* Dhcp4Callback;
  void* CallbackContext;
  uint32_t OptionCount;
  const uint8_t* const* OptionList;  // Each is a code, a length and that many bytes.
};
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

struct EFI_DHCP4_MODE_DATA {
  EFI_DHCP4_STATE State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  void* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x8A219718, 0x4EF5, 0x4761, {0x91, 0xC8, 0xC0, 0xF0, 0x4B, 0xDA, 0x9E, 0x56}};
  static constexpr EFI_GUID kBindingGuid{
      0x9D9A39D8, 0xBD42, 0x4A73, {0xA4, 0xD5, 0x8E, 0xE9, 0x4B, 0xE1, 0x13, 0x80}};

  EFI_STATUS (*GetModeData)(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode);
  EFI_STATUS (*Configure)(EFI_DHCP4_PROTOCOL* self, const EFI_DHCP4_CONFIG_DATA* config);
  EFI_STATUS (*Start)(EFI_DHCP4_PROTOCOL* self, EFI_EVENT completion);
  void* RenewRebind;
  void* Release;
  EFI_STATUS (*Stop)(EFI_DHCP4_PROTOCOL* self);
  void* PacketServices[3];  // Build, TransmitReceive and Parse.
};
static_assert(sizeof(EFI_DHCP4_PROTOCOL) == 72);

// UDPv4

struct EFI_UDP4_CONFIG_DATA {
  bool AcceptBroadcast;
  bool AcceptPromiscuous;
  bool AcceptAnyPort;
  bool AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  bool DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_NETWORK_FRAGMENT FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_TRANSMIT_DATA) == 40);

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_NETWORK_FRAGMENT FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_RECEIVE_DATA) == 64);

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x3AD9DF29, 0x4501, 0x478D, {0xB1, 0xF8, 0x7F, 0x7F, 0xE7, 0x0E, 0x50, 0xF3}};
  static constexpr EFI_GUID kBindingGuid{
      0x83F01464, 0x99BD, 0x45E5, {0xB3, 0x83, 0xAF, 0x63, 0x05, 0xD8, 0xE9, 0xE6}};

  using TransmitToken = EFI_NETWORK_TOKEN<EFI_UDP4_TRANSMIT_DATA*>;
  using ReceiveToken = EFI_NETWORK_TOKEN<EFI_UDP4_RECEIVE_DATA*>;

  EFI_STATUS (*GetModeData)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config, void* ip4Mode,
                            void* mnpConfig, EFI_SIMPLE_NETWORK_MODE* mode);
  EFI_STATUS (*Configure)(EFI_UDP4_PROTOCOL* self, const EFI_UDP4_CONFIG_DATA* config);
  void* Groups;
  EFI_STATUS (*Routes)(EFI_UDP4_PROTOCOL* self, bool remove, const EFI_IPv4_ADDRESS* subnet,
                       const EFI_IPv4_ADDRESS* mask, const EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS (*Transmit)(EFI_UDP4_PROTOCOL* self, TransmitToken* token);
  EFI_STATUS (*Receive)(EFI_UDP4_PROTOCOL* self, ReceiveToken* token);
  EFI_STATUS (*Cancel)(EFI_UDP4_PROTOCOL* self, void* token);
  EFI_STATUS (*Poll)(EFI_UDP4_PROTOCOL* self);
};
static_assert(sizeof(EFI_UDP4_PROTOCOL) == 64);

// TCPv4

struct EFI_TCP4_ACCESS_POINT {
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  bool ActiveFlag;
};
static_assert(sizeof(EFI_TCP4_ACCESS_POINT) == 20);

struct EFI_TCP4_OPTION {
  uint32_t ReceiveBufferSize;
  uint32_t SendBufferSize;
  uint32_t MaxSynBackLog;
  uint32_t ConnectionTimeout;
  uint32_t DataRetries;
  uint32_t FinTimeout;
  uint32_t TimeWaitTimeout;
  uint32_t KeepAliveProbes;
  uint32_t KeepAliveTime;
  uint32_t KeepAliveInterval;
  bool EnableNagle;
  bool EnableTimeStamp;
  bool EnableWindowScaling;
  bool EnableSelectiveAck;
  bool EnablePathMtuDiscovery;
};
static_assert(sizeof(EFI_TCP4_OPTION) == 48);

struct EFI_TCP4_CONFIG_DATA {
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  const EFI_TCP4_OPTION* ControlOption;
};
static_assert(sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct EFI_TCP4_TRANSMIT_DATA {
  bool Push;
  bool Urgent;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_NETWORK_FRAGMENT FragmentTable[1];
};
static_assert(sizeof(EFI_TCP4_TRANSMIT_DATA) == 32);

struct EFI_TCP4_RECEIVE_DATA {
  bool UrgentFlag;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_NETWORK_FRAGMENT FragmentTable[1];
};
static_assert(sizeof(EFI_TCP4_RECEIVE_DATA) == 32);

struct EFI_TCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x65530BC7, 0xA359, 0x410F, {0xB0, 0x10, 0x5A, 0xAD, 0xC7, 0xEC, 0x2B, 0x62}};
  static constexpr EFI_GUID kBindingGuid{
      0x00720665, 0x67EB, 0x4A99, {0xBA, 0xF7, 0xD3, 0xC3, 0x3A, 0x1C, 0x7C, 0xC9}};

  using TransmitToken = EFI_NETWORK_TOKEN<EFI_TCP4_TRANSMIT_DATA*>;
  using ReceiveToken = EFI_NETWORK_TOKEN<EFI_TCP4_RECEIVE_DATA*>;
  using CloseToken = EFI_NETWORK_TOKEN<bool>;  // Whether to abort the connection.

  void* GetModeData;
  EFI_STATUS (*Configure)(EFI_TCP4_PROTOCOL* self, const EFI_TCP4_CONFIG_DATA* config);
  EFI_STATUS (*Routes)(EFI_TCP4_PROTOCOL* self, bool remove, const EFI_IPv4_ADDRESS* subnet,
                       const EFI_IPv4_ADDRESS* mask, const EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS (*Connect)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_COMPLETION_TOKEN* token);
  void* Accept;
  EFI_STATUS (*Transmit)(EFI_TCP4_PROTOCOL* self, TransmitToken* token);
  EFI_STATUS (*Receive)(EFI_TCP4_PROTOCOL* self, ReceiveToken* token);
  EFI_STATUS (*Close)(EFI_TCP4_PROTOCOL* self, CloseToken* token);
  void* Cancel;
  EFI_STATUS (*Poll)(EFI_TCP4_PROTOCOL* self);
};
static_assert(sizeof(EFI_TCP4_PROTOCOL) == 80);
