// The option negotiation of RFC 1661, driven by a table of transitions. LCP and IPCP each bring
// their own table and their own options.
#pragma once

#include <array>

#include "update/net/ppp/packet.h"

namespace net {

enum class PppState : uint8_t {
  Initial,
  Starting,
  Closed,
  Stopped,
  Closing,
  Stopping,
  ReqSent,
  AckRcvd,
  AckSent,
  Opened,
};

// What a received packet amounts to: a row of the table.
enum class PppEvent : uint8_t {
  GoodRequest,
  BadRequest,
  Ack,
  Nak,  // Also a Configure-Reject of options that we can do without.
  FatalReject,
  TerminateRequest,
  TerminateAck,
  CodeReject,
  EchoRequest,
  EchoReply,
  DiscardRequest,
  UnknownCode,
  Count,
};

// What is sent, under the RFC's abbreviations, in the order in which it goes out.
enum PppActions : uint8_t {
  kNone = 0,
  kScr = 1 << 0,  // Our Configure-Request.
  kSca = 1 << 1,  // The Ack, Nak or Reject that the peer's request has earned.
  kStr = 1 << 2,  // Terminate-Request.
  kSta = 1 << 3,  // Terminate-Ack.
  kScj = 1 << 4,  // Code-Reject.
  kSer = 1 << 5,  // Echo-Reply.
};

struct PppTransition {
  uint8_t Actions = kNone;
  std::optional<PppState> Next;
};

// A row has the states from Closing to Opened; in the earlier ones every packet is ignored.
using PppTransitionTable =
    std::array<std::array<PppTransition, 6>, static_cast<size_t>(PppEvent::Count)>;

class PppNegotiator {
 public:
  PppState State() const { return State_; }
  void SetState(PppState state) { State_ = state; }

  // Whether it has given up, or the peer has ended it.
  bool IsDown() const { return State_ > PppState::Initial && State_ < PppState::ReqSent; }

  // Sends the first request.
  void Open();

  // Sends the request again if the negotiation is waiting for something.
  void OnTimeout();

  // Asks the peer to end what it has agreed to, or is negotiating: a Terminate-Request, which a
  // lost one calls for again. Closed once the peer has answered.
  void Close();
  bool IsClosing() const { return State_ == PppState::Closing; }

  void Receive(const PppPacket& packet);

 protected:
  // The options that make our answer to a request other than an Ack.
  struct Objections {
    ByteWriter Nak;
    ByteWriter Reject;
  };

  PppNegotiator(PppProtocol protocol, const PppTransitionTable& table, PppOutput& output)
      : Output_(output), Protocol_(protocol), Table_(table) {}
  ~PppNegotiator() = default;

  virtual void WriteRequest(ByteWriter& options) = 0;
  virtual void CheckRequested(const PppOption& option, Objections& objections) = 0;
  virtual void TakeSuggested(const PppOption& option) = 0;

  // Leaves the option out of later requests; false when the link is useless without it.
  virtual bool DropRejected(const PppOption& option) = 0;

  virtual void SendEchoReply(const PppPacket&) {}

  PppOutput& Output_;

 private:
  // Nothing for an answer to a request that a newer one has replaced.
  std::optional<PppEvent> Examine(const PppPacket& packet, Objections& objections);
  std::optional<PppEvent> ExamineAnswer(const PppPacket& packet);

  void SendRequest();
  void AnswerRequest(const PppPacket& request, Objections& objections);
  void SendOptions(uint8_t code, uint8_t identifier, ByteWriter& options);

  PppProtocol Protocol_;
  const PppTransitionTable& Table_;
  PppState State_ = PppState::Initial;
  uint8_t RequestIdentifier_ = 0;
};

}  // namespace net
