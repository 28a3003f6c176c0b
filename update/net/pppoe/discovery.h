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

  // Falls back to Idle. A session is ended with a PADT.
  void PPPOETerminate();
  // A PADT for the session, which goes on: ahead of the one that ends it, for a line that may lose
  // them.
  void SendPadt();

  // Ends a session that the concentrator keeps for us but that is not the one in use: one that a
  // repeated PADR opened as well, or one that an earlier attempt left behind when its PADT was
  // lost.
  void EndStraySession(const MacAddress& server, uint16_t session);

 private:
  void SendRequest();

  // Whether the frame is meant for us, from the right sender, in the state that expects it.
  bool Expects(const PppoeFrame& frame, State state) const;
  bool AnswersOurRequest(const DiscoveryTags& tags) const;

  void ReceivePado(const PppoeFrame& frame, const DiscoveryTags& tags);
  // Whether it took the session up, or ended it itself.
  bool ReceivePads(const PppoeFrame& frame, const DiscoveryTags& tags);
  void ReceivePadt(const PppoeFrame& frame, const DiscoveryTags& tags);
  void EndUnusedSession(const PppoeFrame& frame);

  PppoePort& Port_;
  State State_ = State::Idle;
  // One for each attempt, and its repeats carry it too: over a slow line the answer to a request
  // comes after the request has been repeated. No attempt takes up the number of another, so that a
  // late answer to an attempt before cannot pass for an answer to this one.
  static constinit uint32_t HostUniq_;
  uint32_t Repeats_ = 0;
  MacAddress Server_{};
  ByteBuffer Cookie_;
  uint16_t SessionId_ = 0;
};

}  // namespace net
