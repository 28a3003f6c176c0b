// What the layers of the network client share: logging, addresses and bounded waits.
#pragma once

#include <span>
#include <string_view>

#include "engine/status_code.h"
#include "platform/bytes.h"
#include "platform/event.h"
#include "platform/uefi/network.h"

namespace net {

// The result of a request that the client could not make, or of an answer that it refused. The
// log names it.
inline constexpr EFI_STATUS kRequestFailed = EFI_HTTP_ERROR;

// Logs `format`, which may print the status, if the status is an error. Says whether it is.
bool Failed(EFI_STATUS status, std::string_view format);

// Logs why a frame is dropped, and returns false.
template <typename... Values>
bool Drop(std::string_view reason, const Values&... values) {
  DebugPrint(reason, values...);
  return false;
}

// `format` takes the four numbers of the address.
void LogAddress(std::string_view format, const EFI_IPv4_ADDRESS& address);
void LogBytes(std::string_view title, ByteSpan bytes);

// The text without the blanks and tabs at its start.
constexpr std::string_view SkipBlanks(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
}

// Four numbers with dots between them, and nothing else but white space before and after.
std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::u16string_view text);

// Varies from second to second, which is enough for a query's id or a link's magic number.
uint32_t GetClockRandom();

// A moment after which waiting is of no use. The waits of one exchange share it, so that no answer
// can put it off; only its owner moves it. Without a timer it has passed already.
class Deadline {
 public:
  explicit Deadline(uint64_t milliseconds) { Restart(milliseconds); }

  bool Passed();
  void Restart(uint64_t milliseconds);

 private:
  Event Timer_ = Event::Timer();
  bool Passed_ = false;
};

// Asked between the polls of every wait: whether the user has called off what the client is doing.
// Once it has said so it goes on saying so, so that every later step ends at once as well.
using CancelRequest = bool (*)();
void SetCancelRequest(CancelRequest request);
bool IsCancelRequested();

// Said by the layer that carries the connection when the link under it has gone, as when the
// concentrator ends a PPPoE session: nothing that is waited for can come any more. It logs the
// reason, and holds until the link is taken down.
void ReportLinkLost(std::string_view reason);
void ClearLinkLost();
bool IsLinkLost();

// Calls `done` until it answers true, with a pause between calls. EFI_ABORTED when the user calls
// the wait off, EFI_NO_MEDIA when the link is lost, EFI_TIMEOUT when the deadline has passed. Each
// is looked at before every call, so that they hold while data flows too, when every wait of an
// exchange ends at its first call.
template <typename Condition>
[[nodiscard]] EFI_STATUS PollUntil(Deadline& deadline, uint64_t pauseMilliseconds, Condition done) {
  for (;;) {
    if (IsCancelRequested()) return EFI_ABORTED;
    if (IsLinkLost()) return EFI_NO_MEDIA;
    if (deadline.Passed()) return EFI_TIMEOUT;
    if (done()) return EFI_SUCCESS;
    if (pauseMilliseconds != 0) DelayMilliseconds(pauseMilliseconds);
  }
}

template <typename Condition>
[[nodiscard]] EFI_STATUS PollUntil(uint64_t milliseconds, uint64_t pauseMilliseconds,
                                   Condition done) {
  Deadline deadline{milliseconds};
  return PollUntil(deadline, pauseMilliseconds, done);
}

// An event for a token, and the flag that it sets. The firmware holds the flag's address.
class Completion {
 public:
  Completion() = default;
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;

  explicit operator bool() const { return static_cast<bool>(Event_); }
  bool Done() const { return Done_; }

  // Clears the flag, and gives the event for the next token.
  EFI_EVENT Arm() {
    Done_ = false;
    return Event_.get();
  }

  // Drives `protocol` until the token completes, and returns the token's status. Each poll does
  // the driver's work, so there is no pause between them.
  template <typename Protocol, typename Token>
  EFI_STATUS Await(Protocol* protocol, const Token& token, Deadline& deadline) {
    const EFI_STATUS status = PollUntil(deadline, 0, [&] {
      if (!Done_) protocol->Poll(protocol);
      return Done_;
    });
    return EFI_ERROR(status) ? status : token.Status;
  }

 private:
  bool Done_ = false;
  Event Event_ = Event::OnSignal(SetFlagOnEvent, &Done_);
};

// Where a UDP or TCP child sends from, and where to.
struct Endpoints {
  EFI_IPv4_ADDRESS Station;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS Server;
};

// Gives a UDP4 or TCP4 child the routes that have a gateway.
template <typename Protocol>
EFI_STATUS AddRoutes(Protocol* protocol, const EFI_IP4_IPCONFIG_DATA& config) {
  DebugPrint("RouteTableSize=%x\n", config.RouteTableSize);
  for (size_t i = 0; i < config.RouteTableSize; ++i) {
    const auto& [subnet, mask, gateway] = config.RouteTable[i];
    if (gateway == EFI_IPv4_ADDRESS{}) continue;
    DebugPrint("SubnetAddress[%x]=%x\n", i, LoadLittleEndian(subnet.Addr));
    DebugPrint("SubnetMask[%x]=%x\n", i, LoadLittleEndian(mask.Addr));
    DebugPrint("GatewayAddress[%x]=%x\n", i, LoadLittleEndian(gateway.Addr));
    const EFI_STATUS status = protocol->Routes(protocol, false, &subnet, &mask, &gateway);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

}  // namespace net
