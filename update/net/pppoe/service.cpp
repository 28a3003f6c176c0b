#include "update/net/pppoe/service.h"

#include "platform/protocol.h"

namespace net {
namespace {

constexpr uint64_t kTickMilliseconds = 500;
constexpr uint32_t kTicksPerRepeat = 4;
constexpr uint64_t kDeadlineMilliseconds = 30'000;
constexpr uint64_t kPollPauseMilliseconds = 1;
// A Terminate-Request is repeated until its Ack comes, for this long at most.
constexpr uint64_t kTerminateRepeatMilliseconds = 500;
constexpr uint64_t kHangUpMilliseconds = 3'000;
// Without an answer the line may be losing frames, and a PADT is not acknowledged either. The PADTs
// then take the end of the hang-up, apart, so that one burst of loss cannot take them all.
constexpr uint32_t kPadtsUnanswered = 3;
constexpr uint64_t kPadtSpacingMilliseconds = 500;
constexpr uint64_t kLinkEndMilliseconds =
    kHangUpMilliseconds - (kPadtsUnanswered - 1) * kPadtSpacingMilliseconds;

constexpr ChildFailureTexts kIpTexts{
    .NoBinding = "Locate Ip Service Binding Protocol Fail= %r\n",
    .NoChild = "Create Ip Child Handle Fail = %r\n",
    .NotOpened = "Open Ip Protocol Fail= %r\n",
};

// Never uninstalled: the network stack may keep a pointer to it.
constinit PPPOE_DATA gPppoeData{};

void LogMacAddress(std::string_view field, const MacAddress& mac) {
  DebugPrint("IpConfigPtr->%a = %X %X %X %X %X %X\n", field, mac[0], mac[1], mac[2], mac[3], mac[4],
             mac[5]);
}

}  // namespace

PPPOE_SERVICE::~PPPOE_SERVICE() {
  DebugPrint("PPPOE Stop\n");
  {
    const ScopedTpl level{TPL_CALLBACK};
    Timer_.Close();
    Withdraw();
  }
  if (!EndLink()) RepeatPadts();
  const ScopedTpl level{TPL_CALLBACK};
  Discovery_.PPPOETerminate();
  DiscoveryPort_.StopListening();
  SessionPort_.StopListening();
  // The card may carry plain traffic again, and nothing waits on this link any more.
  if (Published_) *std::exchange(Published_, nullptr) = {};
  ClearLinkLost();
}

EFI_STATUS PPPOE_SERVICE::Open(EFI_HANDLE card) {
  DebugPrint("PPPOE Environment Init\n");
  EFI_STATUS status = DiscoveryPort_.Open(card);
  if (!EFI_ERROR(status)) status = SessionPort_.Open(card);
  if (!EFI_ERROR(status)) status = Ip_.Create(card, kIpTexts);
  if (Failed(status, "PPPOE Environment Init Fail = %r\n")) return status;

  DebugPrint("Init Event Start\n");
  Timer_ = Event::Timer(PPPOE_Discovery_Timer, this);
  status = Timer_.StartPeriodic(kTickMilliseconds);
  if (!Failed(status, "Init create Callback event = %r\n"))
    DebugPrint("PPPOE Environment Success\n");
  return status;
}

template <typename Condition>
void PPPOE_SERVICE::WaitWhile(Condition condition) {
  // The caller tells from the state how it ended.
  static_cast<void>(PollUntil(kDeadlineMilliseconds, kPollPauseMilliseconds, [&] {
    SessionPort_.Poll();
    return !condition();
  }));
}

EFI_STATUS PPPOE_SERVICE::Discovery() {
  DebugPrint("PPPOE Discovery Phase\n");
  if (InSession()) return EFI_ALREADY_STARTED;
  {
    const ScopedTpl level{TPL_CALLBACK};
    Discovery_.Start();
  }
  WaitWhile([&] { return Discovery_.IsSearching(); });
  if (InSession()) return EFI_SUCCESS;
  DebugPrint("Discovery fail\n");
  return EFI_UNSUPPORTED;
}

EFI_STATUS PPPOE_SERVICE::Session(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& primaryDns) {
  DebugPrint("PPPOE Session Phase start\n");
  if (!InSession()) return EFI_NOT_READY;
  {
    const ScopedTpl level{TPL_CALLBACK};
    Ppp_.Start();
  }
  WaitWhile(
      [&] { return InSession() && Ppp_.CurrentStatus() == PPP_CONTEXT::Status::Negotiating; });

  const ScopedTpl level{TPL_CALLBACK};
  EFI_STATUS status = SessionResult();
  if (EFI_ERROR(status)) return status;
  address = Ppp_.Ipcp().Address();
  primaryDns = Ppp_.Ipcp().PrimaryDns();
  DebugPrint("!!PPP Connect IpConfig!!\n");
  status = Publish();
  Failed(status, "Init_MnpConfig = %r\n");
  return status;
}

EFI_STATUS PPPOE_SERVICE::SessionResult() const {
  const auto fail = [](std::string_view text, EFI_STATUS status) {
    DebugPrint(text);
    return status;
  };
  switch (Ppp_.CurrentStatus()) {
    case PPP_CONTEXT::Status::Up:
      return InSession() ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case PPP_CONTEXT::Status::Negotiating:
      return InSession() ? EFI_TIMEOUT : EFI_UNSUPPORTED;
    case PPP_CONTEXT::Status::PapFailed:
      return fail("PAP_FAIL\n", EFI_INVALID_PARAMETER);
    case PPP_CONTEXT::Status::ChapFailed:
      return fail("CHAP_FAIL\n", EFI_INVALID_PARAMETER);
    case PPP_CONTEXT::Status::LcpFailed:
      return fail("LCP_FAIL\n", EFI_UNSUPPORTED);
    case PPP_CONTEXT::Status::IpcpFailed:
      break;
  }
  return fail("IPCP_FAIL\n", EFI_UNSUPPORTED);
}

EFI_STATUS PPPOE_SERVICE::Publish() {
  if (!IsProtocolInstalled(PPPOE_DATA::kGuid)) {
    const EFI_STATUS status = InstallProtocol(gImageHandle, &gPppoeData);
    DebugPrint("VornPppoeData InstallProtocolInterface Status=%r\n", status);
    if (EFI_ERROR(status)) return status;
  }
  Published_ = LocateProtocol<PPPOE_DATA>();
  if (!Published_) return EFI_NOT_FOUND;
  *Published_ = {.Active = true,
                 .ClientAddress = SessionPort_.Address(),
                 .ServerAddress = Discovery_.Server(),
                 .EtherType = kEtherTypePppoeSession,
                 .VersionAndType = kPppoeVersionAndType,
                 .Code = PppoeCode::SessionData,
                 .SessionId = Discovery_.SessionId(),
                 .Protocol = kPppProtocolIpv4};
  LogMacAddress("ClientAddress", SessionPort_.Address());
  LogMacAddress("ServerAddress", Discovery_.Server());
  return EFI_SUCCESS;
}

// The record keeps the session's addresses until the service ends: until then the network stack may
// still send for it, and that must not leave the card as plain traffic.
void PPPOE_SERVICE::Withdraw() {
  if (Published_) Published_->Active = false;
}

// Ends the link before the session, so that the peer's end of it goes too even when the PADT is
// lost, and a concentrator that allows one session for each account takes the next login at once.
// Whether the peer has answered, or had ended the link itself. Frames arrive meanwhile, so it runs
// at the caller's level.
bool PPPOE_SERVICE::EndLink() {
  const auto waiting = [&] { return InSession() && Ppp_.IsClosing(); };
  const auto requestEnd = [&] {
    const ScopedTpl level{TPL_CALLBACK};
    if (InSession()) Ppp_.Close();
    return waiting();
  };
  Deadline limit{kLinkEndMilliseconds};
  Deadline repeat{kTerminateRepeatMilliseconds};
  while (!limit.Passed() && requestEnd()) {
    DebugPrint("PPP LCP Send Terminate Req\n");
    repeat.Restart(kTerminateRepeatMilliseconds);
    while (waiting() && !repeat.Passed() && !limit.Passed()) {
      SessionPort_.Poll();
      DelayMilliseconds(kPollPauseMilliseconds);
    }
  }
  const bool answered = !waiting();
  if (!answered) DebugPrint("The peer did not answer the Terminate-Request\n");
  return answered;
}

// All but the last PADT, each followed by a pause in which frames are still heard. One from the
// concentrator ends them.
void PPPOE_SERVICE::RepeatPadts() {
  for (uint32_t sent = 1; sent < kPadtsUnanswered && InSession(); ++sent) {
    {
      const ScopedTpl level{TPL_CALLBACK};
      Discovery_.SendPadt();
    }
    Deadline pause{kPadtSpacingMilliseconds};
    while (InSession() && !pause.Passed()) {
      SessionPort_.Poll();
      DelayMilliseconds(kPollPauseMilliseconds);
    }
  }
}

void PPPOE_SERVICE::OnFrame(const PppoeFrame& frame) {
  if (frame.Ethernet.EtherType == kEtherTypePppoeDiscovery) {
    Discovery_.Receive(frame);
  } else if (BelongsToSession(frame)) {
    Ppp_.PPP_Protocol_Interpret(frame.Payload);
  }
  const PPP_CONTEXT::Status link = Ppp_.CurrentStatus();
  const bool alive = link == PPP_CONTEXT::Status::Up || link == PPP_CONTEXT::Status::Negotiating;
  if (InSession() && alive) return;
  if (Published_ && Published_->Active) {
    ReportLinkLost(InSession() ? "the peer has ended the PPP link"
                               : "the concentrator has ended the PPPoE session");
  }
  Withdraw();
}

bool PPPOE_SERVICE::BelongsToSession(const PppoeFrame& frame) {
  DebugPrint("Receive Session Phase\n");
  if (frame.Code != PppoeCode::SessionData) return Drop("Session stage packet with non-0 code\n");
  if (!InSession() || frame.SessionId != Discovery_.SessionId()) {
    EndStraySession(frame);
    return Drop("Session id is no match\n");
  }
  if (frame.Ethernet.Source != Discovery_.Server())
    return Drop("Packet not from expected server\n");
  return frame.Ethernet.Destination == SessionPort_.Address() ||
         Drop("Packet is not directly for us\n");
}

void PPPOE_SERVICE::EndStraySession(const PppoeFrame& frame) {
  // While a PADR waits for its answer, the frame may belong to the session that it opens.
  if (frame.SessionId == 0 || frame.Ethernet.Destination != SessionPort_.Address() ||
      Discovery_.CurrentState() == PppoeDiscovery::State::PadrSent) {
    return;
  }
  Discovery_.EndStraySession(frame.Ethernet.Source, frame.SessionId);
}

void PPPOE_SERVICE::SendSessionPayload(ByteSpan payload) {
  SessionPort_.PPPOE_Send_Frame(Discovery_.Server(), PppoeCode::SessionData, Discovery_.SessionId(),
                                payload);
}

void PPPOE_SERVICE::PPPOE_Discovery_Timer(EFI_EVENT, void* service) {
  auto& self = *static_cast<PPPOE_SERVICE*>(service);
  self.Discovery_.OnTimeout();
  if (self.InSession() && ++self.SessionTicks_ % kTicksPerRepeat == 0) self.Ppp_.OnTimeout();
}

}  // namespace net
