#include "update/net/udp4_session.h"

namespace net {
namespace {

constexpr uint16_t kDnsPort = 53;
constexpr uint8_t kTimeToLive = 64;
constexpr uint64_t kTimeoutMilliseconds = 10'000;

constexpr ChildFailureTexts kUdpTexts{
    .NoBinding = "Locate Udp4 Binding Protocol Fail\n",
    .NoChild = "Create Udp Instance Fail\n",
    .NotOpened = "Open Udp Protocol Fail Status = %r\n",
};

}  // namespace

EFI_STATUS UDP4_SESSION::Open(EFI_HANDLE card, const Endpoints& endpoints,
                              const EFI_IP4_IPCONFIG_DATA* routes) {
  DebugPrint("Open UDP4 Protocol\nDeviceHandle=%x\n", card);
  EFI_STATUS status = Udp_.Create(card, kUdpTexts);
  if (Failed(status, "Open Udp4 Protocol Fail\n")) return status;

  DebugPrint("Initialize UDP4 Instance Data\n");
  status = Completion_ ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  if (Failed(status, "Initialize UDP4 Instance Data Fail\n")) return status;

  DebugPrint("Configure UDP4 Instance\n");
  status = Udp4Configure(endpoints);
  if (Failed(status, "Configure UDP4 Instance Fail\n") || !routes) return status;

  DebugPrint("DNS Route\n");
  status = AddRoutes(Udp_.get(), *routes);
  Failed(status, "Udp Add Route Fail, Status = %r\nDNS add route table fail\n");
  return status;
}

EFI_STATUS UDP4_SESSION::Udp4Configure(const Endpoints& endpoints) {
  EFI_UDP4_CONFIG_DATA config{
      .AcceptBroadcast = true,
      .AllowDuplicatePort = true,
      .TimeToLive = kTimeToLive,
      .StationAddress = endpoints.Station,
      .SubnetMask = endpoints.SubnetMask,
      .RemoteAddress = endpoints.Server,
      .RemotePort = kDnsPort,
  };
  LogAddress("SubnetMask = %d.%d.%d.%d \n", endpoints.SubnetMask);
  EFI_STATUS status = Udp_->Configure(Udp_.get(), &config);
  if (Failed(status, "UDP Configure Fail\n")) return status;

  // The driver has chosen our port.
  status = Udp_->GetModeData(Udp_.get(), &config, nullptr, nullptr, nullptr);
  DebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", config.StationPort);
  SessionData_ = {endpoints.Station, config.StationPort, endpoints.Server, kDnsPort};
  return status;
}

template <typename Token>
EFI_STATUS UDP4_SESSION::Await(Token& token) {
  Deadline deadline{kTimeoutMilliseconds};
  const EFI_STATUS status = Completion_.Await(Udp_.get(), token, deadline);
  if (!Completion_.Done()) Udp_->Cancel(Udp_.get(), &token);
  return status;
}

EFI_STATUS UDP4_SESSION::DNSTransmit(ByteSpan datagram) {
  if (!Udp_) return EFI_NOT_STARTED;
  const auto size = static_cast<uint32_t>(datagram.size());
  LogBytes("DNS TransferData = ", datagram);
  DebugPrint("Udp4Pack->TxData.DataLength = %d\n", size);

  EFI_UDP4_TRANSMIT_DATA data{
      .UdpSessionData = &SessionData_,
      .DataLength = size,
      .FragmentCount = 1,
      .FragmentTable = {{size, const_cast<uint8_t*>(datagram.data())}},
  };
  EFI_UDP4_PROTOCOL::TransmitToken token{Completion_.Arm(), EFI_NOT_READY, &data};
  EFI_STATUS status = Udp_->Transmit(Udp_.get(), &token);
  if (!EFI_ERROR(status)) status = Await(token);
  DebugPrint("Udp4Pack->TransmitToken.Status = %r\n", status);
  return status;
}

EFI_STATUS UDP4_SESSION::UDPReceive(ByteBuffer& datagram) {
  DebugPrint("UDPReceive()\n");
  EFI_UDP4_PROTOCOL::ReceiveToken token{Completion_.Arm(), EFI_NOT_READY, nullptr};
  EFI_STATUS status = Udp_->Receive(Udp_.get(), &token);
  if (Failed(status, "DNSReceive failed: %r\n")) return status;
  status = Await(token);
  DebugPrint("Udp4pack->ReceiveToken.Status = %r\n", status);
  if (EFI_ERROR(status)) return status;

  ByteWriter whole;
  for (const auto& [size, bytes] :
       std::span{std::data(token.Packet->FragmentTable), token.Packet->FragmentCount}) {
    whole.WriteBytes({static_cast<const uint8_t*>(bytes), size});
  }
  gBS->SignalEvent(token.Packet->RecycleSignal);
  auto received = whole.Finish();
  if (!received) return EFI_OUT_OF_RESOURCES;
  datagram = std::move(*received);
  return EFI_SUCCESS;
}

}  // namespace net
