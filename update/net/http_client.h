// Fetches the update index and the image's archive from the update server, over one connection
// for as long as the server keeps it.
#pragma once

#include <array>

#include "gui/clock.h"
#include "update/net/http_message.h"
#include "update/net/tcp4_session.h"
#include "update/net/unzip.h"
#include "update/update_index.h"

namespace net {

// Both are 0 outside a transfer. A timer may read them at any moment.
struct DownloadProgress {
  uint64_t Total = 0;
  uint64_t Received = 0;
};

// The most that a server may announce for a body. An index names a few files; no flash chip holds
// more than an image, and a packed image is smaller still.
inline constexpr size_t kMaxIndexSize = size_t{256} << 10;
inline constexpr size_t kMaxArchiveSize = kLargestImage;

// Bounds a request and its response as a whole, so that a server that stalls, or sends a little now
// and then, cannot hold the client for ever. From the request on, every span of kSpanMilliseconds
// must bring kLeastBytes of the body, and the body must come at kLeastBytesPerSecond on average
// after the first span. Only the body's own bytes count, so that framing around next to nothing
// cannot keep a transfer going. A server that fills a line of 8 kbit/s, 1,000 bytes a second, gets
// some 300 to 500 bytes of a body a second through it, in bursts between retransmission back-offs
// that double while the line drops what it cannot carry. A sender backs off two minutes at the
// most, which the span holds with time for the next bytes, and the average is a fifth of the line.
// A server that sends 4 KiB just before each half minute comes in below it.
class TransferPace {
 public:
  static constexpr uint64_t kSpanMilliseconds = 150'000;
  static constexpr uint64_t kLeastBytes = 4096;
  static constexpr uint64_t kLeastBytesPerSecond = 200;

  Deadline& Limit() { return Deadline_; }

  // Takes bytes of the body, and moves the limit to when the last kLeastBytes of them will be a
  // span old, or the average too low, whichever comes first.
  void Count(size_t bytes);

  // Logs how far the transfer had come, once the limit has passed.
  void LogShortfall() const;

 private:
  // Bytes that arrived from Time on, after the Before bytes that came earlier. Arrivals within a
  // step share a mark, which then takes them as early as the first: that errs toward the limit.
  struct Mark {
    uint64_t Time = 0;
    uint64_t Before = 0;
  };
  static constexpr size_t kSteps = 32;
  static constexpr uint64_t kStepMilliseconds = kSpanMilliseconds / kSteps;
  // Marks a step apart cover a span, and one more the time since the limit was set.
  static constexpr size_t kMarks = kSteps + 2;

  // Adds the bytes to the marks, and drops the marks that no longer bound anything.
  void TakeArrival(uint64_t now, size_t bytes);
  // When the last kLeastBytes will be a span old, and when the average will be too low.
  uint64_t SpanEnd();
  uint64_t AverageEnd() const;
  Mark& MarkAt(size_t index) { return Marks_[(First_ + index) % kMarks]; }

  Deadline Deadline_{kSpanMilliseconds};
  uint64_t Start_ = NowMilliseconds();
  uint64_t Total_ = 0;
  // The oldest mark from which on kLeastBytes have come, or the request while they have not, then
  // the later ones.
  std::array<Mark, kMarks> Marks_{Mark{.Time = Start_}};
  size_t First_ = 0;
  size_t Used_ = 1;
};

class HTTP_INSTANCE : public PoolObject {
 public:
  HTTP_INSTANCE(const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& mask)
      : Endpoints_{station, mask} {}

  EFI_STATUS Connect(EFI_HANDLE card, const EFI_IPv4_ADDRESS& server,
                     const EFI_IP4_IPCONFIG_DATA* routes);
  EFI_STATUS Disconnect();

  // `body` changes only on success, and a body larger than `largest` is refused before it is
  // received. A connection that the server has ended, or said it would end, is made anew first.
  EFI_STATUS Fetch(std::string_view host, std::string_view path, size_t largest, ByteBuffer& body);

  // Fetches the index and keeps it.
  EFI_STATUS GET_Idx(std::string_view host, std::string_view path);

  const UpdateIndex& Index() const { return Index_; }
  DownloadProgress Progress() const { return Progress_; }

 private:
  // Whether the connection has served a response and expects the next request, or has ended.
  enum class ConnectionState : uint8_t { Fresh, Reused, Ended };

  // One request and its response on the connection as it is.
  EFI_STATUS Exchange(std::string_view host, std::string_view path, size_t largest,
                      ByteBuffer& body);
  EFI_STATUS Reopen();
  EFI_STATUS HTTP_GET(std::string_view host, std::string_view path, TransferPace& pace);
  EFI_STATUS HTTP_RecieveFile(size_t largest, ByteBuffer& body, TransferPace& pace);

  // Receives until `start` holds a whole final header, and perhaps the first bytes of the body.
  // Interim answers before it are dropped, but their bytes count against the bound of the header
  // all the same, so that no number of them can hold the client.
  EFI_STATUS ReceiveHeader(ByteBuffer& start, TransferPace& pace);
  // Drops the interim answers at the front of the `size` bytes of `start`. How many bytes are left,
  // and whether they begin with a whole final header.
  static size_t DropInterimAnswers(MutableByteSpan start, size_t size, bool& final);
  EFI_STATUS ReceiveBody(MutableByteSpan body, ByteSpan firstBytes, TransferPace& pace);
  // A body in chunks, or one that the connection's end ends. `whole` when nothing came after it.
  EFI_STATUS ReceiveUnsizedBody(BodyFraming framing, size_t largest, ByteSpan firstBytes,
                                ByteBuffer& body, bool& whole, TransferPace& pace);
  static EFI_STATUS TakeChunks(ChunkedDecoder& chunks, ByteSpan& arrived, size_t largest,
                               ByteBuffer& body);
  static EFI_STATUS AppendBody(ByteBuffer& body, ByteSpan data, size_t largest);
  static EFI_STATUS RefuseSize(uint64_t size, size_t largest);
  // Receives into the front of `room`, and takes what came off it. Counts nothing for the pace.
  EFI_STATUS Receive(MutableByteSpan& room, TransferPace& pace);

  Endpoints Endpoints_;
  ConnectionState Connection_ = ConnectionState::Fresh;
  // How the connection failed before a byte of the answer came, as one that the server has ended
  // does; success while it has not.
  EFI_STATUS Unanswered_ = EFI_SUCCESS;
  TCP4_SESSION Session_;
  UpdateIndex Index_;
  DownloadProgress Progress_;
};

}  // namespace net
