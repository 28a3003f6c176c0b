#include "tests/support/simulated_network.h"

#include <zlib.h>

#include <deque>

#include "platform/crc32.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "tests/firmware/machine.h"

using namespace std::string_literals;

namespace {

template <typename Token>
EFI_STATUS Complete(Token* token, EFI_STATUS status = EFI_SUCCESS) {
  token->Status = status;
  gBS->SignalEvent(token->Event);
  return EFI_SUCCESS;
}

// Takes back a token that is still waiting, as a driver does when it is reset or destroyed.
template <typename Token>
EFI_STATUS Abort(Token*& token) {
  return token ? Complete(std::exchange(token, nullptr), EFI_ABORTED) : EFI_SUCCESS;
}

template <typename Token>
std::string SentBy(const Token* token) {
  const auto& [size, bytes] = token->Packet->FragmentTable[0];
  return {static_cast<const char*>(bytes), size};
}

constexpr auto kSucceed = [](auto*, auto...) { return EFI_SUCCESS; };

}  // namespace

struct SimulatedNetwork::Child {
  virtual ~Child() = default;

  SimulatedNetwork* Network = nullptr;
  Event Recycle = Event::OnSignal([](EFI_EVENT, void*) {});
};

struct SimulatedNetwork::IpChild : Child, EFI_IP4_PROTOCOL {
  using Protocol = EFI_IP4_PROTOCOL;
};

struct SimulatedNetwork::DhcpChild : Child, EFI_DHCP4_PROTOCOL {
  using Protocol = EFI_DHCP4_PROTOCOL;

  DhcpChild() {
    Configure = kSucceed;
    Stop = [](Protocol*) { return EFI_SUCCESS; };
    GetModeData = [](Protocol* self, EFI_DHCP4_MODE_DATA* mode) {
      *mode = {.State = static_cast<DhcpChild*>(self)->State,
               .ClientAddress = {{10, 0, 2, 15}},
               .RouterAddress = {{10, 0, 2, 2}},
               .SubnetMask = {{255, 255, 255, 0}}};
      return EFI_SUCCESS;
    };
    Start = [](Protocol* protocol, EFI_EVENT done) {
      auto& self = *static_cast<DhcpChild*>(protocol);
      if (self.Network->DhcpServer == Dhcp::Answers) self.State = Dhcp4Bound;
      return self.Network->DhcpServer == Dhcp::Silent ? EFI_SUCCESS : gBS->SignalEvent(done);
    };
  }

  EFI_DHCP4_STATE State = Dhcp4Stopped;
};

struct SimulatedNetwork::UdpChild : Child, EFI_UDP4_PROTOCOL {
  using Protocol = EFI_UDP4_PROTOCOL;

  UdpChild() {
    GetModeData = kSucceed;
    Configure = kSucceed;
    Routes = kSucceed;
    Poll = [](Protocol*) { return EFI_NOT_READY; };
    Cancel = [](Protocol* self, void*) { return Abort(static_cast<UdpChild*>(self)->Waiting); };
    Transmit = [](Protocol* protocol, TransmitToken* token) {
      auto& self = *static_cast<UdpChild*>(protocol);
      self.Answer = self.Network->NameServer(token->Packet->UdpSessionData->DestinationAddress,
                                             SentBy(token));
      return Complete(token);
    };
    Receive = [](Protocol* self, ReceiveToken* token) {
      return static_cast<UdpChild*>(self)->Serve(token);
    };
  }
  ~UdpChild() override { Abort(Waiting); }

  EFI_STATUS Serve(ReceiveToken* token) {
    Waiting = Answer ? nullptr : token;
    if (!Answer) return EFI_SUCCESS;
    const auto size = static_cast<uint32_t>(Answer->size());
    Data = {.RecycleSignal = Recycle.get(),
            .DataLength = size,
            .FragmentCount = 1,
            .FragmentTable = {{size, Answer->data()}}};
    token->Packet = &Data;
    return Complete(token);
  }

  std::optional<std::string> Answer;
  EFI_UDP4_RECEIVE_DATA Data{};
  ReceiveToken* Waiting = nullptr;
};

struct SimulatedNetwork::TcpChild : Child, EFI_TCP4_PROTOCOL {
  using Protocol = EFI_TCP4_PROTOCOL;

  TcpChild() {
    Routes = kSucceed;
    Poll = [](Protocol*) { return EFI_NOT_READY; };
    Close = [](Protocol*, CloseToken* token) { return Complete(token); };
    Configure = [](Protocol* protocol, const EFI_TCP4_CONFIG_DATA* config) {
      auto& self = *static_cast<TcpChild*>(protocol);
      self.Reachable = config && config->AccessPoint.RemoteAddress == kWebServer;
      self.Connected = false;
      self.Closed = false;
      self.ResetsRequest = false;
      self.Unsent = {};
      if (config) self.Network->TcpStation = config->AccessPoint.StationAddress;
      return Abort(self.Waiting);
    };
    Connect = [](Protocol* protocol, EFI_TCP4_COMPLETION_TOKEN* token) {
      auto& self = *static_cast<TcpChild*>(protocol);
      self.Connected = self.Reachable;
      self.Network->Connections += self.Connected;
      return Complete(token, self.Connected ? EFI_SUCCESS : EFI_TIMEOUT);
    };
    // What is sent after the server has closed is lost.
    Transmit = [](Protocol* protocol, TransmitToken* token) {
      auto& self = *static_cast<TcpChild*>(protocol);
      if (self.Closed) return EFI_ACCESS_DENIED;
      if (self.Connected) self.Respond(SentBy(token));
      self.Closed = self.ResetsRequest;
      return Complete(token);
    };
    Receive = [](Protocol* self, ReceiveToken* token) {
      return static_cast<TcpChild*>(self)->Serve(token);
    };
  }
  ~TcpChild() override {
    firmware::Machine::Current().Clock.Cancel(Arrival);
    Abort(Waiting);
  }

  void Respond(const std::string& request) {
    Network->Requests.push_back(request);
    const auto file = Network->Files.find(request.substr(4, request.find(' ', 4) - 4));
    Response = Network->RawResponse.value_or("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    if (file != Network->Files.end()) {
      const bool saysClose = Network->ClosesAfterResponse && Network->HttpVersion == "HTTP/1.1";
      Response = Network->HttpVersion + " 200 OK\r\n" + (saysClose ? "Connection: close\r\n" : "");
      Response += Body(file->second);
    }
    Unsent = Response;
  }

  // The fields that frame a body, the empty line, and the body.
  std::string Body(const std::string& body) const {
    switch (Network->Framing) {
      case Body::Length:
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
      case Body::UntilClose:
        return "\r\n" + body;
      case Body::Chunked:
        break;
    }
    std::string chunks = "Transfer-Encoding: chunked\r\n\r\n";
    for (size_t start = 0; start < body.size(); start += Network->ChunkSize) {
      const std::string chunk = body.substr(start, Network->ChunkSize);
      char size[20];
      std::snprintf(size, sizeof size, "%zX", chunk.size());
      chunks += size + (start == 0 ? ";name=\"first\"\r\n"s : "\r\n"s) + chunk + "\r\n";
    }
    return chunks + "0\r\nX-Checksum: none\r\n\r\n";
  }

  EFI_STATUS Serve(ReceiveToken* token) {
    if (Closed) return EFI_ACCESS_DENIED;
    if (Unsent.empty() && !Connected) return Network->EndStatus;
    Waiting = Unsent.empty() ? token : nullptr;
    if (Waiting) return EFI_SUCCESS;
    auto& [size, bytes] = token->Packet->FragmentTable[0];
    size = Unsent.copy(static_cast<char*>(bytes), std::min<size_t>(size, Network->SegmentSize));
    token->Packet->DataLength = size;
    Unsent.remove_prefix(size);
    const bool closes = Network->ClosesAfterResponse || Network->Framing == Body::UntilClose;
    if (Unsent.empty() && closes) Connected = false;
    if (Response.size() - Unsent.size() <= Network->PromptBytes) {
      gBS->Stall(100);
      Network->OnArrival(Unsent.size());
      return Complete(token);
    }
    Waiting = token;
    firmware::VirtualClock& clock = firmware::Machine::Current().Clock;
    Arrival = clock.After(Network->SegmentPause, [this, &clock] {
      clock.NoteProgress();
      if (!Waiting) return;
      Network->OnArrival(Unsent.size());
      Complete(std::exchange(Waiting, nullptr));
    });
    return EFI_SUCCESS;
  }

  void EndIfIdle(Ending ending) {
    if (!Unsent.empty()) return;
    Connected = false;
    Closed = ending == Ending::Reset;
    ResetsRequest = ending == Ending::ResetAfterRequest;
    if (Waiting) Complete(std::exchange(Waiting, nullptr), Network->EndStatus);
  }

  bool Reachable = false;
  bool Connected = false;
  bool Closed = false;  // By a reset, which the driver has handled.
  bool ResetsRequest = false;
  firmware::VirtualClock::Alarm Arrival{};
  std::string Response;
  std::string_view Unsent;
  ReceiveToken* Waiting = nullptr;
};

struct SimulatedNetwork::MnpChild : Child, EFI_MANAGED_NETWORK_PROTOCOL {
  using Protocol = EFI_MANAGED_NETWORK_PROTOCOL;

  MnpChild() {
    Poll = [](Protocol*) { return EFI_NOT_READY; };
    GetModeData = [](Protocol*, EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE* mode) {
      CopyBytes(mode->CurrentAddress.Addr, kCardAddress);
      return EFI_SUCCESS;
    };
    Configure = [](Protocol* self, const EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
      static_cast<MnpChild*>(self)->EtherType = config->ProtocolTypeFilter;
      return EFI_SUCCESS;
    };
    Transmit = [](Protocol* self, TransmitToken* token) {
      static_cast<MnpChild*>(self)->Network->OnFrame(SentBy(token));
      return Complete(token);
    };
    Receive = [](Protocol* protocol, ReceiveToken* token) {
      auto& self = *static_cast<MnpChild*>(protocol);
      self.Waiting = token;
      self.Serve();
      return EFI_SUCCESS;
    };
  }
  ~MnpChild() override { Abort(Waiting); }

  void Serve() {
    if (!Waiting || Queue.empty()) return;
    Frame = std::move(Queue.front());
    Queue.pop_front();
    Data = {.RecycleEvent = Recycle.get(),
            .DataLength = static_cast<uint32_t>(Frame.size() - sizeof(ETHERNET_HEADER)),
            .DestinationAddress = &Frame[offsetof(ETHERNET_HEADER, Destination)],
            .SourceAddress = &Frame[offsetof(ETHERNET_HEADER, Source)],
            .PacketData = &Frame[sizeof(ETHERNET_HEADER)]};
    Waiting->Packet = &Data;
    Complete(std::exchange(Waiting, nullptr));
  }

  uint16_t EtherType = 0;
  std::deque<std::string> Queue;
  std::string Frame;
  EFI_MANAGED_NETWORK_RECEIVE_DATA Data{};
  ReceiveToken* Waiting = nullptr;
};

struct SimulatedNetwork::Binding : EFI_SERVICE_BINDING_PROTOCOL {
  SimulatedNetwork* Network;
  EFI_GUID Guid;
};

template <typename Kind>
void SimulatedNetwork::Offer() {
  using Protocol = typename Kind::Protocol;
  Binding& binding = Bindings_.emplace_back(Binding{{}, this, Protocol::kBindingGuid});
  binding.CreateChild = [](EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
    auto child = std::make_unique<Kind>();
    child->Network = static_cast<Binding*>(self)->Network;
    const EFI_STATUS status =
        child->Recycle ? InstallProtocol<Protocol>(*handle, child.get()) : EFI_OUT_OF_RESOURCES;
    if (!EFI_ERROR(status))
      static_cast<Binding*>(self)->Network->Children_[*handle] = std::move(child);
    return status;
  };
  binding.DestroyChild = [](EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
    const EFI_STATUS status = UninstallProtocol(handle, HandleProtocol<Protocol>(handle));
    if (!EFI_ERROR(status)) static_cast<Binding*>(self)->Network->Children_.extract(handle);
    return status;
  };
  InstallProtocol<EFI_SERVICE_BINDING_PROTOCOL>(Card_, &binding, binding.Guid);
}

SimulatedNetwork::SimulatedNetwork() {
  Offer<DhcpChild>();
  Offer<UdpChild>();
  Offer<TcpChild>();
  Offer<MnpChild>();
  Offer<IpChild>();
  InstallProtocol<void>(Card_, nullptr, kIp4ConfigProtocolGuid);
}

SimulatedNetwork::~SimulatedNetwork() {
  for (Binding& binding : Bindings_)
    UninstallProtocol<EFI_SERVICE_BINDING_PROTOCOL>(Card_, &binding, binding.Guid);
  UninstallProtocol<void>(Card_, nullptr, kIp4ConfigProtocolGuid);
}

void SimulatedNetwork::Deliver(const std::string& frame) {
  const auto header = ReadAt<ETHERNET_HEADER>(AsBytes(frame), 0);
  for (auto& [handle, child] : Children_) {
    auto* mnp = dynamic_cast<MnpChild*>(child.get());
    if (!mnp || !header || mnp->EtherType != header->EtherType) continue;
    mnp->Queue.push_back(frame);
    mnp->Serve();
  }
}

void SimulatedNetwork::EndIdleConnections(Ending ending) {
  for (auto& [handle, child] : Children_) {
    if (auto* tcp = dynamic_cast<TcpChild*>(child.get())) tcp->EndIfIdle(ending);
  }
}

std::string SimulatedNetwork::AnswerWithAddress(const std::string& query) {
  return query.substr(0, 2) + "\x81\x80\0\1\0\1\0\0\0\0"s + query.substr(12) +
         "\xC0\x0C\0\1\0\1\0\0\0\x3C\0\4"s + std::string{AsText(kWebServer.Addr)};
}

std::string Deflate(const std::string& data, int level, int strategy) {
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, strategy);
  std::string packed(deflateBound(&stream, data.size()), '\0');
  stream.next_in = const_cast<uint8_t*>(AsBytes(data).data());
  stream.avail_in = data.size();
  stream.next_out = AsMutableBytes(packed).data();
  stream.avail_out = packed.size();
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

std::string MakeZip(const std::string& name, const std::string& data) {
  const std::string packed = Deflate(data);
  const auto field = [](auto value) { return std::string{AsText(BytesOf(value))}; };
  return "PK\3\4\x14\0\0\0\x08\0\0\0\0\0"s + field(Crc32(AsBytes(data))) +
         field(static_cast<uint32_t>(packed.size())) + field(static_cast<uint32_t>(data.size())) +
         field(static_cast<uint32_t>(name.size())) + name + packed;
}
