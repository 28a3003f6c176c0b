#include "update/net/pppoe/port.h"

namespace net {
namespace {

constexpr ChildFailureTexts kMnpTexts{
    .NoBinding = "Locate Mnp Service Binding Fail = %r\n",
    .NoChild = "Create Mnp Child Fail= %r\n",
    .NotOpened = "Open Mnp Protocol Fail= %r\n",
};

// A frame on its way out. It frees itself when the driver is done with it.
class Transmission : public PoolObject {
 public:
  explicit Transmission(ByteBuffer frame) : Frame_(std::move(frame)) {}
  ~Transmission() { WipeMemory(Frame_.data(), Frame_.size()); }  // It may hold a PAP password.

  static EFI_STATUS Start(EFI_MANAGED_NETWORK_PROTOCOL* mnp, ByteBuffer frame) {
    auto* self = new Transmission(std::move(frame));
    const EFI_STATUS status = self ? self->Transmit(mnp) : EFI_OUT_OF_RESOURCES;
    if (EFI_ERROR(status)) delete self;
    return status;
  }

 private:
  EFI_STATUS Transmit(EFI_MANAGED_NETWORK_PROTOCOL* mnp) {
    Sent_ = Event::OnSignal([](EFI_EVENT, void* self) { delete static_cast<Transmission*>(self); },
                            this);
    if (!Sent_) return EFI_OUT_OF_RESOURCES;
    const auto size = static_cast<uint32_t>(Frame_.size());
    Data_ = {.DataLength = size - uint32_t{sizeof(ETHERNET_HEADER)},
             .HeaderLength = sizeof(ETHERNET_HEADER),
             .FragmentCount = 1,
             .FragmentTable = {{size, Frame_.data()}}};
    Token_ = {Sent_.get(), EFI_NOT_READY, &Data_};
    return mnp->Transmit(mnp, &Token_);
  }

  ByteBuffer Frame_;
  Event Sent_;
  EFI_MANAGED_NETWORK_TRANSMIT_DATA Data_{};
  EFI_MANAGED_NETWORK_PROTOCOL::TransmitToken Token_{};
};

MacAddress AddressAt(const void* bytes) { return *static_cast<const MacAddress*>(bytes); }

}  // namespace

EFI_STATUS PppoePort::Open(EFI_HANDLE card) {
  DebugPrint("Create Mnp Child Handle\n");
  EFI_STATUS status = Mnp_.Create(card, kMnpTexts);
  if (EFI_ERROR(status)) return status;

  DebugPrint("Include Mnp Configuration Table\n");
  const EFI_MANAGED_NETWORK_CONFIG_DATA config{.ProtocolTypeFilter = EtherType_,
                                               .EnableUnicastReceive = true,
                                               .EnableBroadcastReceive = true,
                                               .FlushQueuesOnReset = true};
  status = Mnp_->Configure(Mnp_.get(), &config);
  if (Failed(status, "Include Mnp Configuration Table Fail = %r\n")) return status;

  EFI_SIMPLE_NETWORK_MODE mode{};
  status = Mnp_->GetModeData(Mnp_.get(), nullptr, &mode);
  if (Failed(status, "Get Underlayer Mode(SnpMode) Fail = %r\n")) return status;
  Address_ = MacAddressOf(mode.CurrentAddress);

  DebugPrint("PPPOE Pre Receive\n");
  Received_ = Event::OnSignal(PPPOE_Frame_Received, this);
  if (!Received_) return EFI_OUT_OF_RESOURCES;
  Token_.Event = Received_.get();
  Listening_ = true;
  return Mnp_->Receive(Mnp_.get(), &Token_);
}

void PppoePort::PPPOE_Send_Frame(const MacAddress& to, PppoeCode code, uint16_t session,
                                 ByteSpan payload) {
  const PppoeFrame frame{{to, Address_, EtherType_}, code, session, payload};
  frame.Log("PPPOE_Send_Frame");
  auto bytes = frame.Serialize();
  Failed(bytes ? Transmission::Start(Mnp_.get(), std::move(*bytes)) : EFI_OUT_OF_RESOURCES,
         "Mnp Transmit Fail\n");
}

void PppoePort::PPPOE_Frame_Received(EFI_EVENT, void* port) {
  auto& self = *static_cast<PppoePort*>(port);
  if (!self.Listening_) return;
  DebugPrint("~~PPPOE Frame Received~~\n");
  if (EFI_ERROR(self.Token_.Status) || !self.Token_.Packet) {
    DebugPrint("Mnp error, Status=%r.\n", self.Token_.Status);
    return;
  }
  self.Receive_PPPOE_Frame(*self.Token_.Packet);
  gBS->SignalEvent(self.Token_.Packet->RecycleEvent);
  self.Mnp_->Receive(self.Mnp_.get(), &self.Token_);
}

void PppoePort::Receive_PPPOE_Frame(const EFI_MANAGED_NETWORK_RECEIVE_DATA& received) {
  DebugPrint("PPPOE Input Frame\n");
  const auto frame = PppoeFrame::Parse(
      {AddressAt(received.DestinationAddress), AddressAt(received.SourceAddress), EtherType_},
      {static_cast<const uint8_t*>(received.PacketData), received.DataLength});
  if (!frame) return;
  frame->Log("Receive_PPPOE_Frame");
  Listener_.OnFrame(*frame);
}

}  // namespace net
