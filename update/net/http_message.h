// The little of HTTP/1.1 that a download takes: a GET request, and the header of its response.
#pragma once

#include <optional>
#include <string_view>

#include "platform/text.h"

namespace net {

inline constexpr std::string_view kEndOfHeader = "\r\n\r\n";

// Blanks in the path are encoded. Null for a control character, for a request of more than 1039
// characters, and without memory.
AsciiString BuildGetRequest(std::string_view host, std::string_view path);

struct ResponseHeader {
  size_t BodySize;
  // Whether the server will hear a further request on the connection. One that speaks HTTP/1.0, or
  // says "Connection: close", closes it after this response.
  bool KeepsConnection;
};

// Nothing unless the status is 200 and the body is sent as it is, with a Content-Length.
std::optional<ResponseHeader> ParseResponseHeader(std::string_view header);

}  // namespace net
