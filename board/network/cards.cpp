#include "board/network/cards.h"

#include <array>

#include "board/network/pppoe_framing.h"
#include "platform/protocol.h"
#include "platform/uefi/network.h"

namespace board {
namespace {

using Snp = EFI_SIMPLE_NETWORK_PROTOCOL;

constexpr size_t kMaxCards = 4;

// Stands in for three services of one card. While no session is active they change nothing.
class SessionFilter {
 public:
  constexpr SessionFilter() = default;

  bool Serves(const Snp* card) const { return card == Card_; }
  void Attach(Snp& card);

 private:
  // A buffer that the caller gets back from GetStatus, once the card is done with its stand-in.
  struct Sending {
    void* CallersBuffer;
    ByteBuffer Wrapped;  // Empty when nothing went to the card.
  };

  // The session on this card, while it is active or until the driver lets go of it.
  const PPPOE_DATA* Session() const;
  EFI_STATUS Transmit(size_t headerSize, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                      EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_STATUS Receive(size_t* headerSize, size_t* size, void* buffer, EFI_MAC_ADDRESS* source,
                     EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_STATUS GetStatus(uint32_t* interrupts, void** sent);

  template <auto Service, typename... Arguments>
  static EFI_STATUS Forward(Snp* card, Arguments... arguments);

  Snp* Card_ = nullptr;
  Snp Original_{};
  Vector<Sending> Sending_;
  Vector<ByteBuffer> ArpReplies_;
};

constinit std::array<SessionFilter, kMaxCards> gFilters;

template <auto Service, typename... Arguments>
EFI_STATUS SessionFilter::Forward(Snp* card, Arguments... arguments) {
  for (SessionFilter& filter : gFilters) {
    if (filter.Serves(card)) return (filter.*Service)(arguments...);
  }
  return EFI_INVALID_PARAMETER;
}

void SessionFilter::Attach(Snp& card) {
  Card_ = &card;
  Original_ = card;
  card.Transmit = Forward<&SessionFilter::Transmit>;
  card.Receive = Forward<&SessionFilter::Receive>;
  card.GetStatus = Forward<&SessionFilter::GetStatus>;
}

const PPPOE_DATA* SessionFilter::Session() const {
  const auto* session = LocateProtocol<PPPOE_DATA>();
  const bool ours = session && session->ServerAddress != MacAddress{} &&
                    session->ClientAddress == MacAddressOf(Card_->Mode->CurrentAddress);
  return ours ? session : nullptr;
}

EFI_STATUS SessionFilter::Transmit(size_t headerSize, size_t size, void* buffer,
                                   EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                                   uint16_t* protocol) {
  const PPPOE_DATA* session = Session();
  ByteReader frame{{static_cast<const uint8_t*>(buffer), size}};
  uint16_t type = 0;
  if (const auto header = session ? frame.Read<ETHERNET_HEADER>() : std::nullopt) {
    // With a header size, the caller leaves it to the card to fill the header in.
    type = headerSize != 0 && protocol ? *protocol : uint16_t{header->EtherType};
  }
  if (type != kEtherTypeArp && type != kEtherTypeIpv4) {
    return Original_.Transmit(Card_, headerSize, size, buffer, source, destination, protocol);
  }

  if (!Sending_.Append({buffer})) return EFI_NOT_READY;
  // The session has ended, and what the stack still sends for it goes nowhere, as over a line that
  // is down: as plain traffic it would reach the concentrator from an address that it never gave.
  if (!session->Active) return EFI_SUCCESS;
  if (type == kEtherTypeArp) {
    ByteBuffer reply = AnswerArp(*session, frame.Rest());
    if (reply.empty() || ArpReplies_.Append(std::move(reply))) return EFI_SUCCESS;
  }
  ByteBuffer& wrapped = Sending_.back().Wrapped;
  if (type == kEtherTypeIpv4) wrapped = WrapIpv4(*session, frame.Rest());
  const EFI_STATUS status =
      wrapped.empty()
          ? EFI_NOT_READY
          : Original_.Transmit(Card_, 0, wrapped.size(), wrapped.data(), nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) Sending_.RemoveLast();
  return status;
}

EFI_STATUS SessionFilter::Receive(size_t* headerSize, size_t* size, void* buffer,
                                  EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination,
                                  uint16_t* protocol) {
  const MutableByteSpan room{static_cast<uint8_t*>(buffer), *size};
  if (!ArpReplies_.empty()) {
    *size = CopyBytes(room, ArpReplies_.RemoveAt(0));
  } else {
    const EFI_STATUS status =
        Original_.Receive(Card_, headerSize, size, buffer, source, destination, protocol);
    const PPPOE_DATA* session = EFI_ERROR(status) ? nullptr : Session();
    if (!session || !session->Active) return status;
    *size = UnwrapIpv4(*session, room.first(*size));
  }

  const auto header = ReadAt<ETHERNET_HEADER>(room, 0).value_or(ETHERNET_HEADER{});
  if (headerSize) *headerSize = sizeof(header);
  if (source) CopyBytes(source->Addr, header.Source);
  if (destination) CopyBytes(destination->Addr, header.Destination);
  if (protocol) *protocol = header.EtherType;
  return EFI_SUCCESS;
}

EFI_STATUS SessionFilter::GetStatus(uint32_t* interrupts, void** sent) {
  const EFI_STATUS status = Original_.GetStatus(Card_, interrupts, sent);
  if (EFI_ERROR(status) || !sent) return status;
  // When the card has nothing to give back, the null matches a frame that never went to it.
  for (size_t i = 0; i < Sending_.size(); ++i) {
    if (Sending_[i].Wrapped.data() != *sent) continue;
    *sent = Sending_.RemoveAt(i).CallersBuffer;
    break;
  }
  return status;
}

}  // namespace

void InstallNetworkServices() {
  size_t count = 0;
  for (EFI_HANDLE handle : LocateHandles(EFI_MANAGED_NETWORK_PROTOCOL::kBindingGuid)) {
    InstallProtocol<void>(handle, nullptr, kIp4ConfigProtocolGuid);
    auto* card = HandleProtocol<Snp>(handle);
    if (card && count < kMaxCards) gFilters[count++].Attach(*card);
  }
}

}  // namespace board
