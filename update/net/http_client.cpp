#include "update/net/http_client.h"

#include "platform/scope.h"
#include "update/net/http_message.h"

namespace net {
namespace {

constexpr size_t kMaxPathLength = 127;
constexpr size_t kMaxHeaderSize = size_t{16} * 1024;

}  // namespace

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
  EFI_STATUS status = HTTP_GET(host, path);
  if (Failed(status, "GET Fail\n")) return status;
  DebugPrint("HTTP ReceiveFile1\n");
  status = HTTP_RecieveFile(largest, body);
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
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

EFI_STATUS HTTP_INSTANCE::HTTP_GET(std::string_view host, std::string_view path) {
  if (path.size() > kMaxPathLength) return kRequestFailed;
  const AsciiString request = BuildGetRequest(host, path);
  return request && !EFI_ERROR(Session_.HttpTransmit(request)) ? EFI_SUCCESS : kRequestFailed;
}

EFI_STATUS HTTP_INSTANCE::HTTP_RecieveFile(size_t largest, ByteBuffer& body) {
  ByteBuffer start;
  EFI_STATUS status = ReceiveHeader(start);
  if (Failed(status, "HTTP Receive Fail: %r\n")) return status;

  const size_t headerSize = AsText(start).find(kEndOfHeader) + kEndOfHeader.size();
  const std::string_view header = AsText(start).substr(0, headerSize);
  DebugPrint("~~~~~~~~~~~~~~~~~~~~\n%a~~~~~~~~~~~~~~~~~~~~\n", header);
  const auto size = ParseResponseHeader(header);
  if (!size) return kRequestFailed;
  DebugPrint("MediaDataSize = %d\n", *size);
  if (*size > largest) {
    DebugPrint("MediaDataSize is over %d\n", largest);
    return kRequestFailed;
  }

  ByteBuffer received;
  if (!received.Resize(*size)) return EFI_OUT_OF_RESOURCES;
  status = ReceiveBody(received, ByteSpan{start}.subspan(headerSize));
  if (!EFI_ERROR(status)) body = std::move(received);
  return status;
}

EFI_STATUS HTTP_INSTANCE::ReceiveHeader(ByteBuffer& start) {
  if (!start.Resize(kMaxHeaderSize)) return EFI_OUT_OF_RESOURCES;
  for (MutableByteSpan room = start; !room.empty();) {
    const EFI_STATUS status = Session_.Receive(room);
    if (EFI_ERROR(status)) return status;
    const size_t size = start.size() - room.size();
    if (AsText(start).substr(0, size).find(kEndOfHeader) != std::string_view::npos) {
      start.Truncate(size);
      return EFI_SUCCESS;
    }
  }
  return kRequestFailed;
}

EFI_STATUS HTTP_INSTANCE::ReceiveBody(MutableByteSpan body, ByteSpan firstBytes) {
  const ScopedValue progress{Progress_, {.Total = body.size()}};
  MutableByteSpan room = body.subspan(CopyBytes(body, firstBytes));
  while (!room.empty()) {
    Progress_.Received = body.size() - room.size();
    const EFI_STATUS status = Session_.Receive(room);
    if (Failed(status, "HTTP Receive Fail: %r\n")) return status;
  }
  return EFI_SUCCESS;
}

}  // namespace net
