#include "update/net/tcp4_session.h"

namespace net {
namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint8_t kTimeToLive = 128;

// Longer than the driver's own limit for connecting.
constexpr uint64_t kStepMilliseconds = 30'000;

// Times are in seconds.
constexpr EFI_TCP4_OPTION kOptions{
    .ReceiveBufferSize = 65535,
    .SendBufferSize = 65535,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

constexpr ChildFailureTexts kTcpTexts{
    .NoBinding = "Locate Tcp4 Binding Protocol Fail\n",
    .NoChild = "Create Tcp Instance Fail\n",
    .NotOpened = "Open Tcp Protocol Fail\n",
};

}  // namespace

template <typename Token>
EFI_STATUS TCP4_SESSION::Run(EFI_STATUS (*EFI_TCP4_PROTOCOL::*service)(EFI_TCP4_PROTOCOL*, Token*),
                             Token token) {
  Deadline deadline{kStepMilliseconds};
  return Run(service, token, deadline);
}

template <typename Token>
EFI_STATUS TCP4_SESSION::Run(EFI_STATUS (*EFI_TCP4_PROTOCOL::*service)(EFI_TCP4_PROTOCOL*, Token*),
                             Token token, Deadline& deadline) {
  if (!Tcp_) return EFI_NOT_STARTED;
  token.Event = Completion_.Arm();
  token.Status = EFI_NOT_READY;
  EFI_STATUS status = (Tcp_.get()->*service)(Tcp_.get(), &token);
  if (EFI_ERROR(status)) return status;
  status = Completion_.Await(Tcp_.get(), token, deadline);
  // The token is about to go out of scope. Drivers need not offer Cancel, but a reset frees it too.
  if (!Completion_.Done()) Tcp_->Configure(Tcp_.get(), nullptr);
  return status;
}

EFI_STATUS TCP4_SESSION::Open(EFI_HANDLE card, const Endpoints& endpoints,
                              const EFI_IP4_IPCONFIG_DATA* routes) {
  DebugPrint("Open Protocol\nDeviceHandle=%x\n", card);
  EFI_STATUS status = Tcp_.Create(card, kTcpTexts);
  if (Failed(status, "Open Tcp4 Protocol Fail\n")) return status;

  DebugPrint("Initialize Instance Data\n");
  status = Completion_ ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  if (Failed(status, "Initialize Instance Data Fail\n")) return status;
  Endpoints_ = endpoints;
  Routes_ = routes;
  return Start();
}

EFI_STATUS TCP4_SESSION::Reopen() {
  if (!Tcp_) return EFI_NOT_STARTED;
  DebugPrint("HTTP Reconnect\n");
  // Without a configuration the child is reset, which also ends the old connection.
  Tcp_->Configure(Tcp_.get(), nullptr);
  return Start();
}

EFI_STATUS TCP4_SESSION::Start() {
  DebugPrint("Configure Instance\n");
  EFI_STATUS status = Tcp4Configure();
  if (Failed(status, "TCP Configure Fail\nConfigure Instance Fail\n")) return status;

  if (Routes_) {
    DebugPrint("HTTP Route\n");
    status = AddRoutes(Tcp_.get(), *Routes_);
    if (Failed(status, "TCP Add Route Fail, Status = %r\nHTTP add route table fail\n"))
      return status;
  }
  return Connect();
}

EFI_STATUS TCP4_SESSION::Tcp4Configure() {
  const EFI_TCP4_CONFIG_DATA config{
      .TimeToLive = kTimeToLive,
      .AccessPoint = {.StationAddress = Endpoints_.Station,
                      .SubnetMask = Endpoints_.SubnetMask,
                      .RemoteAddress = Endpoints_.Server,
                      .RemotePort = kHttpPort,
                      .ActiveFlag = true},
      .ControlOption = &kOptions,
  };
  LogAddress("RemoteAddr = %d.%d.%d.%d \n", Endpoints_.Server);
  DebugPrint("RemotePort = %d\n", kHttpPort);
  return Tcp_->Configure(Tcp_.get(), &config);
}

EFI_STATUS TCP4_SESSION::Connect() {
  DebugPrint("TCP Connect\n");
  const EFI_STATUS status = Run(&EFI_TCP4_PROTOCOL::Connect, {});
  if (!Failed(status, "Connect to Flag Fail=%r\n")) DebugPrint("Tcp4->Connect success\n");
  return status;
}

EFI_STATUS TCP4_SESSION::Close() { return Run(&EFI_TCP4_PROTOCOL::Close, {}); }

EFI_STATUS TCP4_SESSION::HttpTransmit(std::string_view request, Deadline& deadline) {
  const auto size = static_cast<uint32_t>(request.size());
  DebugPrint("TransferData = %a\nTcp4pack->TxData.DataLength = %d\n", request, size);
  EFI_TCP4_TRANSMIT_DATA data{
      .Push = true,
      .DataLength = size,
      .FragmentCount = 1,
      .FragmentTable = {{size, const_cast<char*>(request.data())}},
  };
  const EFI_STATUS status = Run(&EFI_TCP4_PROTOCOL::Transmit, {.Packet = &data}, deadline);
  DebugPrint("HttpTransmit Status = %r\n", status);
  return status;
}

EFI_STATUS TCP4_SESSION::Receive(MutableByteSpan& room, Deadline& deadline) {
  const auto size = static_cast<uint32_t>(std::min(room.size(), kFragmentSize));
  EFI_TCP4_RECEIVE_DATA data{
      .DataLength = size, .FragmentCount = 1, .FragmentTable = {{size, room.data()}}};
  const EFI_STATUS status = Run(&EFI_TCP4_PROTOCOL::Receive, {.Packet = &data}, deadline);
  if (!EFI_ERROR(status)) room = room.subspan(std::min(data.DataLength, size));
  return status;
}

}  // namespace net
