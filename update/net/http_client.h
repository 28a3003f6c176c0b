// Fetches the update index and the image's archive from the update server, over one connection.
#pragma once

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

class HTTP_INSTANCE : public PoolObject {
 public:
  HTTP_INSTANCE(const EFI_IPv4_ADDRESS& station, const EFI_IPv4_ADDRESS& mask)
      : Endpoints_{station, mask} {}

  EFI_STATUS Connect(EFI_HANDLE card, const EFI_IPv4_ADDRESS& server,
                     const EFI_IP4_IPCONFIG_DATA* routes);
  EFI_STATUS Disconnect();

  // `body` changes only on success, and a body larger than `largest` is refused before it is
  // received. After a failure the connection is of no further use.
  EFI_STATUS Fetch(std::string_view host, std::string_view path, size_t largest, ByteBuffer& body);

  // Fetches the index and keeps it.
  EFI_STATUS GET_Idx(std::string_view host, std::string_view path);

  const UpdateIndex& Index() const { return Index_; }
  DownloadProgress Progress() const { return Progress_; }

 private:
  EFI_STATUS HTTP_GET(std::string_view host, std::string_view path);
  EFI_STATUS HTTP_RecieveFile(size_t largest, ByteBuffer& body);

  // Receives until `start` holds a whole header, and perhaps the first bytes of the body.
  EFI_STATUS ReceiveHeader(ByteBuffer& start);
  EFI_STATUS ReceiveBody(MutableByteSpan body, ByteSpan firstBytes);

  Endpoints Endpoints_;
  TCP4_SESSION Session_;
  UpdateIndex Index_;
  DownloadProgress Progress_;
};

}  // namespace net
