// A network card for the in-process UEFI, with scripted servers behind it in place of a stack.
#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ethernet.h"
#include "platform/uefi/network.h"

class SimulatedNetwork {
 public:
  enum class Dhcp { Answers, Silent, EndsUnbound };

  static constexpr MacAddress kCardAddress{0x52, 0x54, 0, 0, 0, 1};
  static constexpr EFI_IPv4_ADDRESS kWebServer{{192, 0, 2, 80}};

  // Plugs the card into the machine that is running.
  SimulatedNetwork();
  SimulatedNetwork(const SimulatedNetwork&) = delete;
  ~SimulatedNetwork();

  // An answer to a DNS query that gives kWebServer.
  static std::string AnswerWithAddress(const std::string& query);

  // Puts a raw frame on the wire toward the card.
  void Deliver(const std::string& frame);

  // How the card's driver hears that the web server has ended a connection that waited for a
  // request, as at the end of its keep-alive time: by a FIN that the next receive meets; by the
  // reset that the next request draws, handled before the client asks for the answer; or by a reset
  // that came first, so that the request itself is refused. A connection that the driver has closed
  // answers every call with Access Denied.
  enum class Ending { Fin, ResetAfterRequest, Reset };
  void EndIdleConnections(Ending ending = Ending::Fin);

  EFI_HANDLE Card() const { return Card_; }

  // How many children of the card's protocols exist.
  size_t ChildCount() const { return Children_.size(); }

  Dhcp DhcpServer = Dhcp::Answers;

  // Gets the server that was asked, and the query. No answer stands for silence.
  std::function<std::optional<std::string>(EFI_IPv4_ADDRESS, const std::string&)> NameServer =
      [](EFI_IPv4_ADDRESS, const std::string& query) { return AnswerWithAddress(query); };

  // The web server's files by request path; or else its whole response to every request.
  std::map<std::string, std::string> Files;
  std::optional<std::string> RawResponse;
  size_t SegmentSize = 1460;
  // Before each segment but those in the first bytes of a response.
  std::chrono::milliseconds SegmentPause{};
  size_t PromptBytes = 0;
  // Called as each segment arrives, before the driver has it, with how much of the response is
  // left.
  std::function<void(size_t left)> OnArrival = [](size_t) {};
  // How a file's body is sent: with its Content-Length; in chunks of ChunkSize bytes with an
  // extension and a trailer; or with neither, closing the connection after it.
  enum class Body { Length, Chunked, UntilClose };
  Body Framing = Body::Length;
  size_t ChunkSize = 1000;
  // Otherwise it falls silent, and hears the next request. An HTTP/1.1 server says that it closes.
  bool ClosesAfterResponse = false;
  // What a receive gives once the server has closed; a card or driver may report other failures.
  EFI_STATUS EndStatus = EFI_CONNECTION_FIN;
  std::string HttpVersion = "HTTP/1.1";
  std::vector<std::string> Requests;
  size_t Connections = 0;         // How many were made to the web server.
  EFI_IPv4_ADDRESS TcpStation{};  // The address that the last connection to it came from.

  // Hears every raw frame that the card sends.
  std::function<void(const std::string&)> OnFrame = [](const std::string&) {};

 private:
  struct Child;
  struct DhcpChild;
  struct UdpChild;
  struct TcpChild;
  struct MnpChild;
  struct IpChild;
  struct Binding;

  template <typename Kind>
  void Offer();

  EFI_HANDLE Card_ = nullptr;
  std::list<Binding> Bindings_;
  std::map<EFI_HANDLE, std::unique_ptr<Child>> Children_;
};

// A ZIP archive of one deflated member, and the raw DEFLATE stream of some data.
std::string MakeZip(const std::string& name, const std::string& data);
std::string Deflate(const std::string& data, int level = 6, int strategy = 0);
