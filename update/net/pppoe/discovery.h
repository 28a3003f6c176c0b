// PPPoE discovery: finds an access concentrator, opens a session with it, and ends that session.
#pragma once

#include "update/net/pppoe/port.h"

namespace net {

class PppoeDiscovery {
 public:
  enum class State { Idle, PadiSent, PadrSent, Session, EndedByPeer };

  explicit PppoeDiscovery(PppoePort& port) : Port_(port) {}

  State CurrentState() const { return State_; }
  bool IsSearching() const { return State_ == State::PadiSent || State_ == State::PadrSent; }

  // Known once the state is Session.
  const MacAddress& Server() const { return Server_; }
  uint16_t SessionId() const { return SessionId_; }

  void Start();
  void Receive(const PppoeFrame& frame);

  // Repeats the request, and after five repeats falls back to Idle.
  void OnTimeout();

  void PPPOETerminate();

 private:
  void SendRequest();
  void SendPadt();

  // Whether the frame is meant for us, from the right sender, in the state that expects it.
  bool Expects(const PppoeFrame& frame, State state) const;
  bool AnswersOurRequest(const DiscoveryTags& tags) const;

  void ReceivePado(const PppoeFrame& frame, const DiscoveryTags& tags);
  void ReceivePads(const PppoeFrame& frame, const DiscoveryTags& tags);
  void ReceivePadt(const PppoeFrame& frame);

  PppoePort& Port_;
  State State_ = State::Idle;
  uint32_t HostUniq_ = 0;
  uint32_t Repeats_ = 0;
  MacAddress Server_{};
  ByteBuffer Cookie_;
  uint16_t SessionId_ = 0;
};

}  // namespace net
