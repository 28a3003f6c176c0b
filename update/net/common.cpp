#include "update/net/common.h"

#include <array>

namespace net {
namespace {

constinit CancelRequest gCancelRequest = nullptr;
constinit bool gLinkLost = false;

}  // namespace

bool Deadline::Passed() {
  Passed_ = Passed_ || !Timer_ || Timer_.HasFired();
  return Passed_;
}

void Deadline::Restart(uint64_t milliseconds) {
  // A signal of the old moment must not count against the new one.
  Timer_.HasFired();
  Passed_ = !Timer_ || EFI_ERROR(Timer_.StartOnce(milliseconds));
}

void SetCancelRequest(CancelRequest request) { gCancelRequest = request; }

bool IsCancelRequested() { return gCancelRequest && gCancelRequest(); }

void ReportLinkLost(std::string_view reason) {
  if (!std::exchange(gLinkLost, true)) DebugPrint("The link is lost: %a\n", reason);
}

void ClearLinkLost() { gLinkLost = false; }

bool IsLinkLost() { return gLinkLost; }

bool Failed(EFI_STATUS status, std::string_view format) {
  if (EFI_ERROR(status)) DebugPrint(format, status);
  return EFI_ERROR(status);
}

void LogAddress(std::string_view format, const EFI_IPv4_ADDRESS& address) {
  DebugPrint(format, address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
}

void LogBytes(std::string_view title, ByteSpan bytes) {
  std::array<char, 1600> text{};
  size_t length = 0;
  for (const uint8_t byte : bytes)
    length += FormatAscii(std::span{text}.subspan(length), "%x ", byte);
  DebugPrint("%a%a\n", title, text.data());
}

std::optional<EFI_IPv4_ADDRESS> ParseIpv4(std::u16string_view text) {
  constexpr std::u16string_view kWhiteSpace = u" \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  text = text.substr(0, text.find_first_of(kWhiteSpace));
  if (text.ends_with(u'.')) return std::nullopt;

  EFI_IPv4_ADDRESS address{};
  for (uint8_t& byte : address.Addr) {
    const auto number = ParseUnsigned(TakeUpTo(text, u'.'));
    if (!number || *number > UINT8_MAX) return std::nullopt;
    byte = static_cast<uint8_t>(*number);
  }
  return text.empty() ? std::optional{address} : std::nullopt;
}

uint32_t GetClockRandom() {
  EFI_TIME now{};
  gRT->GetTime(&now, nullptr);
  const uint32_t moment = (255U - now.Hour) << 24 | now.Day << 16 | now.Minute << 8 | now.Second;
  return moment ^ (now.Year << 7) ^ now.Nanosecond;
}

}  // namespace net
