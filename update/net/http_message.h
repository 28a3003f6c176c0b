// The little of HTTP/1.1 that a download takes: a GET request, and the header of its response.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/text.h"

namespace net {

inline constexpr std::string_view kEndOfHeader = "\r\n\r\n";

// Blanks in the path are encoded. Null for a control character, for a request of more than 1039
// characters, and without memory.
AsciiString BuildGetRequest(std::string_view host, std::string_view path);

// How the end of a body is told: by its Content-Length, by a chunk of no bytes, or by the end of
// the connection.
enum class BodyFraming : uint8_t { Length, Chunked, UntilClose };

struct ResponseHeader {
  BodyFraming Framing;
  size_t BodySize;  // With a Content-Length.
  // Whether the server will hear a further request on the connection. One that speaks HTTP/1.0, or
  // names "close" among its Connection options, closes it after this response.
  bool KeepsConnection;
};

// Whether the header is that of an interim answer (1xx), which the final one follows on the same
// connection. 101 would switch to another protocol, which no request asks for, so it is final.
bool IsInterimResponse(std::string_view header);

// Nothing unless the status is 200, every field line is well formed, and the body is sent as it
// is, or in chunks, with no more than `largest` bytes announced. Logs why.
std::optional<ResponseHeader> ParseResponseHeader(std::string_view header, size_t largest);

// Takes a chunked body apart as it arrives, in pieces of any size. The size lines, their extensions
// and the trailer are bounded, and anything that breaks the framing ends it.
class ChunkedDecoder {
 public:
  // Takes framing bytes off the front of `input` up to the next run of the body's own bytes, which
  // it then takes and returns. Empty once `input` is used up, or the body has ended.
  ByteSpan Take(ByteSpan& input);

  bool Ended() const { return State_ == State::Ended; }
  bool Malformed() const { return State_ == State::Malformed; }
  // What the current chunk has announced and not brought yet.
  uint64_t Announced() const { return State_ == State::Data ? Left_ : 0; }

 private:
  enum class State : uint8_t { Size, Extension, Data, DataEnd, Trailer, Ended, Malformed };

  void TakeFramingByte(char byte);
  void TakeSizeByte(char byte);
  void TakeLineEnd();

  State State_ = State::Size;
  uint64_t Left_ = 0;
  size_t LineLength_ = 0;
  size_t TrailerLength_ = 0;
  bool Digits_ = false;     // The size line has begun with a digit.
  bool DigitsEnd_ = false;  // And a blank has followed them.
  bool CarriageReturn_ = false;
};

}  // namespace net
