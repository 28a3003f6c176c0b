#include "update/net/http_client.h"

#include <algorithm>
#include <array>

#include "platform/scope.h"
#include "update/net/http_message.h"

namespace net {
namespace {

constexpr size_t kMaxPathLength = 127;
constexpr uint64_t kMillisecondsPerSecond = 1'000;
constexpr size_t kMaxHeaderSize = size_t{16} * 1024;

// Whether a failure is the connection's own. The user who called the transfer off, the pace that
// gave it up, or a link that has gone under it, is a reason to stop, not to try another connection.
bool ConnectionFailed(EFI_STATUS status, TransferPace& pace) {
  return EFI_ERROR(status) && !IsCancelRequested() && !IsLinkLost() && !pace.Limit().Passed();
}

}  // namespace

void TransferPace::Count(size_t bytes) {
  if (bytes == 0) return;
  const uint64_t now = NowMilliseconds();
  TakeArrival(now, bytes);
  const uint64_t end = std::min(SpanEnd(), AverageEnd());
  Deadline_.Restart(end - std::min(end, now));
}

void TransferPace::TakeArrival(uint64_t now, size_t bytes) {
  if (now - MarkAt(Used_ - 1).Time >= kStepMilliseconds && Used_ < kMarks) {
    MarkAt(Used_++) = {.Time = now, .Before = Total_};
  }
  Total_ += bytes;
  // A mark whose successor alone has brought enough no longer bounds anything.
  while (Used_ > 1 && Total_ - MarkAt(1).Before >= kLeastBytes) {
    First_ = (First_ + 1) % kMarks;
    --Used_;
  }
}

uint64_t TransferPace::SpanEnd() { return MarkAt(0).Time + kSpanMilliseconds; }

uint64_t TransferPace::AverageEnd() const {
  return Start_ + kSpanMilliseconds + Total_ * kMillisecondsPerSecond / kLeastBytesPerSecond;
}

void TransferPace::LogShortfall() const {
  DebugPrint("The server is too slow: %d bytes of the body in %d ms\n", Total_,
             NowMilliseconds() - Start_);
}

EFI_STATUS HTTP_INSTANCE::Connect(EFI_HANDLE card, const EFI_IPv4_ADDRESS& server,
                                  const EFI_IP4_IPCONFIG_DATA* routes) {
  if (!card) return EFI_ABORTED;
  DebugPrint("HTTP Connect\n");
  Endpoints_.Server = server;
  const EFI_STATUS status = Session_.Open(card, Endpoints_, routes);
  if (!Failed(status, "Connect to Server Fail\n")) DebugPrint("HTTP Start\n");
  return status;
}

EFI_STATUS HTTP_INSTANCE::Disconnect() {
  DebugPrint("Trovo: HTTP Disconnect\n");
  const EFI_STATUS status = Session_.Close();
  Failed(status, "Trovo: close Cmd Tcp4 fail1\n");
  return status;
}

EFI_STATUS HTTP_INSTANCE::Fetch(std::string_view host, std::string_view path, size_t largest,
                                ByteBuffer& body) {
  const bool reused = Connection_ == ConnectionState::Reused;
  EFI_STATUS status = Connection_ == ConnectionState::Ended ? Reopen() : EFI_SUCCESS;
  if (!EFI_ERROR(status)) status = Exchange(host, path, largest, body);
  // A server may end an idle connection at any moment, even while the request is on its way. How
  // the driver tells of it depends on when it heard: a FIN or a reset for a token, or Access Denied
  // from a call on a connection that it has already closed.
  if (reused && EFI_ERROR(Unanswered_)) {
    DebugPrint("The server had ended the connection: %r\n", Unanswered_);
    status = Reopen();
    if (!EFI_ERROR(status)) status = Exchange(host, path, largest, body);
  }
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
  return status;
}

EFI_STATUS HTTP_INSTANCE::Exchange(std::string_view host, std::string_view path, size_t largest,
                                   ByteBuffer& body) {
  // Until a whole response says that the server stays.
  Connection_ = ConnectionState::Ended;
  Unanswered_ = EFI_SUCCESS;
  TransferPace pace;
  EFI_STATUS status = HTTP_GET(host, path, pace);
  if (Failed(status, "GET Fail\n")) return status;
  DebugPrint("HTTP ReceiveFile1\n");
  return HTTP_RecieveFile(largest, body, pace);
}

EFI_STATUS HTTP_INSTANCE::Reopen() {
  const EFI_STATUS status = Session_.Reopen();
  Connection_ = EFI_ERROR(status) ? ConnectionState::Ended : ConnectionState::Fresh;
  return status;
}

EFI_STATUS HTTP_INSTANCE::GET_Idx(std::string_view host, std::string_view path) {
  ByteBuffer text;
  const EFI_STATUS status = Fetch(host, path, kMaxIndexSize, text);
  DebugPrint("GET_Idx Status = %r\ncontentBufferSize = %d\n", status, text.size());
  if (EFI_ERROR(status)) return status;

  Index_ = AnalyzeIdx(AsText(text));
  const UPDATE_INDEX_ENTRY& summary = Index_.Summary();
  DebugPrint("Final (HTTPptr->IdexDataptr)->Version = %04d\n", summary.Version);
  DebugPrint("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", summary.ROMPath);
  DebugPrint("Final (HTTPptr->IdexDataptr)->Name = %s\n", summary.Name);
  return status;
}

EFI_STATUS HTTP_INSTANCE::HTTP_GET(std::string_view host, std::string_view path,
                                   TransferPace& pace) {
  if (path.size() > kMaxPathLength) {
    DebugPrint("The path is longer than %d characters\n", kMaxPathLength);
    return kRequestFailed;
  }
  const AsciiString request = BuildGetRequest(host, path);
  if (!request) {
    DebugPrint("The request holds a control character, is too long, or found no memory\n");
    return kRequestFailed;
  }
  const EFI_STATUS status = Session_.HttpTransmit(request, pace.Limit());
  if (ConnectionFailed(status, pace)) Unanswered_ = status;
  return status;
}

EFI_STATUS HTTP_INSTANCE::HTTP_RecieveFile(size_t largest, ByteBuffer& body, TransferPace& pace) {
  ByteBuffer start;
  EFI_STATUS status = ReceiveHeader(start, pace);
  if (Failed(status, "HTTP Receive Fail: %r\n")) return status;

  const size_t headerSize = AsText(start).find(kEndOfHeader) + kEndOfHeader.size();
  const std::string_view header = AsText(start).substr(0, headerSize);
  DebugPrint("~~~~~~~~~~~~~~~~~~~~\n%a~~~~~~~~~~~~~~~~~~~~\n", header);
  const auto response = ParseResponseHeader(header, largest);
  if (!response) return kRequestFailed;
  const ByteSpan firstBytes = ByteSpan{start}.subspan(headerSize);
  ByteBuffer received;
  bool whole = false;  // Nothing came after the body, which the next answer could then take.
  if (response->Framing == BodyFraming::Length) {
    DebugPrint("MediaDataSize = %d\n", response->BodySize);
    if (!received.Resize(response->BodySize)) return EFI_OUT_OF_RESOURCES;
    status = ReceiveBody(received, firstBytes, pace);
    whole = firstBytes.size() <= received.size();
  } else {
    DebugPrint(response->Framing == BodyFraming::Chunked ? "The body comes in chunks\n"
                                                         : "The body ends with the connection\n");
    status = ReceiveUnsizedBody(response->Framing, largest, firstBytes, received, whole, pace);
  }
  if (EFI_ERROR(status)) return status;
  body = std::move(received);
  if (response->KeepsConnection && whole) Connection_ = ConnectionState::Reused;
  return EFI_SUCCESS;
}

EFI_STATUS HTTP_INSTANCE::ReceiveHeader(ByteBuffer& start, TransferPace& pace) {
  if (!start.Resize(kMaxHeaderSize)) return EFI_OUT_OF_RESOURCES;
  bool answered = false;
  size_t dropped = 0;
  for (size_t size = 0; dropped + size < start.size();) {
    const size_t left = start.size() - dropped - size;
    MutableByteSpan room = MutableByteSpan{start}.subspan(size, left);
    const EFI_STATUS status = Receive(room, pace);
    if (EFI_ERROR(status)) {
      if (!answered && ConnectionFailed(status, pace)) Unanswered_ = status;
      return status;
    }
    answered = answered || room.size() < left;
    const size_t received = size + left - room.size();
    bool final = false;
    size = DropInterimAnswers(start, received, final);
    dropped += received - size;
    if (final) {
      start.Truncate(size);
      return EFI_SUCCESS;
    }
  }
  DebugPrint("HTTP refused: the header is longer than %d bytes\n", kMaxHeaderSize);
  return kRequestFailed;
}

size_t HTTP_INSTANCE::DropInterimAnswers(MutableByteSpan start, size_t size, bool& final) {
  for (;;) {
    const std::string_view received = AsText(start.first(size));
    const size_t end = received.find(kEndOfHeader);
    if (end == std::string_view::npos) return size;
    const size_t headerSize = end + kEndOfHeader.size();
    if (!IsInterimResponse(received.substr(0, headerSize))) {
      final = true;
      return size;
    }
    // An interim answer has no body: the next answer follows its empty line.
    DebugPrint("HTTP interim answer: %a\n", received.substr(0, received.find('\r')));
    std::copy(start.begin() + headerSize, start.begin() + size, start.begin());
    size -= headerSize;
  }
}

EFI_STATUS HTTP_INSTANCE::ReceiveBody(MutableByteSpan body, ByteSpan firstBytes,
                                      TransferPace& pace) {
  const ScopedValue progress{Progress_, {.Total = body.size()}};
  const size_t first = CopyBytes(body, firstBytes);
  pace.Count(first);
  MutableByteSpan room = body.subspan(first);
  while (!room.empty()) {
    Progress_.Received = body.size() - room.size();
    const size_t before = room.size();
    const EFI_STATUS status = Receive(room, pace);
    pace.Count(before - room.size());
    if (Failed(status, "HTTP Receive Fail: %r\n")) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS HTTP_INSTANCE::ReceiveUnsizedBody(BodyFraming framing, size_t largest,
                                             ByteSpan firstBytes, ByteBuffer& body, bool& whole,
                                             TransferPace& pace) {
  const bool chunked = framing == BodyFraming::Chunked;
  const ScopedValue progress{Progress_, {}};
  ChunkedDecoder chunks;
  std::array<uint8_t, TCP4_SESSION::kFragmentSize> fragment;
  for (ByteSpan arrived = firstBytes;;) {
    const size_t before = body.size();
    EFI_STATUS status =
        chunked ? TakeChunks(chunks, arrived, largest, body) : AppendBody(body, arrived, largest);
    if (EFI_ERROR(status)) return status;
    pace.Count(body.size() - before);
    Progress_.Received = body.size();
    if (chunks.Ended()) {
      whole = arrived.empty();
      return EFI_SUCCESS;
    }
    MutableByteSpan room = fragment;
    status = Receive(room, pace);
    if (!chunked && status == EFI_CONNECTION_FIN) return EFI_SUCCESS;
    if (Failed(status, "HTTP Receive Fail: %r\n")) return status;
    arrived = ByteSpan{fragment}.first(fragment.size() - room.size());
  }
}

EFI_STATUS HTTP_INSTANCE::TakeChunks(ChunkedDecoder& chunks, ByteSpan& arrived, size_t largest,
                                     ByteBuffer& body) {
  while (!arrived.empty() && !chunks.Ended()) {
    const ByteSpan data = chunks.Take(arrived);
    // Refused as soon as a chunk announces more than there is room for.
    const size_t taken = body.size() + data.size();
    if (chunks.Announced() > largest - std::min(largest, taken)) {
      DebugPrint(
          "HTTP refused: a chunk of %d bytes after %d bytes of the body is over the limit "
          "of %d\n",
          chunks.Announced() + data.size(), body.size(), largest);
      return kRequestFailed;
    }
    const EFI_STATUS status = AppendBody(body, data, largest);
    if (EFI_ERROR(status)) return status;
    if (chunks.Malformed()) {
      DebugPrint("HTTP refused: a chunk's size line or its end is malformed\n");
      return kRequestFailed;
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS HTTP_INSTANCE::AppendBody(ByteBuffer& body, ByteSpan data, size_t largest) {
  if (data.size() > largest - body.size()) return RefuseSize(body.size() + data.size(), largest);
  // The buffer doubles as it fills, but never beyond the limit.
  if (body.size() + data.size() > largest / 2 && !body.Reserve(largest)) {
    return EFI_OUT_OF_RESOURCES;
  }
  return body.AppendAll(data) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS HTTP_INSTANCE::RefuseSize(uint64_t size, size_t largest) {
  DebugPrint("HTTP refused: a body of %d bytes is over the limit of %d\n", size, largest);
  return kRequestFailed;
}

EFI_STATUS HTTP_INSTANCE::Receive(MutableByteSpan& room, TransferPace& pace) {
  const EFI_STATUS status = Session_.Receive(room, pace.Limit());
  if (status == EFI_TIMEOUT && pace.Limit().Passed()) pace.LogShortfall();
  return status;
}

}  // namespace net
