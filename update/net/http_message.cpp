#include "update/net/http_message.h"

#include <algorithm>

#include "update/net/common.h"

namespace net {
namespace {

constexpr size_t kMaxRequestLength = 1039;
constexpr uint64_t kStatusOk = 200;
constexpr std::string_view kChunked = "chunked";

// A size line with its extensions, and the trailer of fields after the last chunk.
constexpr size_t kMaxChunkLine = 1024;
constexpr size_t kMaxTrailer = size_t{16} * 1024;
constexpr unsigned kHexadecimal = 16;

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](uint8_t c) { return c < ' ' || c == '\x7F'; });
}

AsciiString EncodeBlanks(std::string_view path) {
  AsciiString encoded;
  for (const char character : path) {
    if (!(character == ' ' ? encoded.Append("%20") : encoded.Append(character))) return {};
  }
  return encoded;
}

uint64_t GetResponseCode(std::string_view statusLine) {
  if (!TakeUpTo(statusLine, ' ').starts_with("HTTP/")) return 0;
  return ParseUnsigned(statusLine.substr(0, statusLine.find_first_of(" \r"))).value_or(0);
}

constexpr uint64_t kFirstInterimCode = 100;
constexpr uint64_t kSwitchingProtocols = 101;

std::string_view TrimBlanks(std::string_view text) {
  text = SkipBlanks(text);
  return text.substr(0, text.find_last_not_of(" \t\r") + 1);
}

// Calls `visit` with the value of each field called `name`, which ends with the colon, without the
// blanks around it.
template <typename Visit>
void ForEachField(std::string_view fields, std::string_view name, Visit visit) {
  while (!fields.empty()) {
    const std::string_view line = TakeUpTo(fields, '\n');
    if (StartsWithIgnoringCase(line, name)) visit(TrimBlanks(line.substr(name.size())));
  }
}

std::optional<std::string_view> FindField(std::string_view fields, std::string_view name) {
  std::optional<std::string_view> first;
  ForEachField(fields, name, [&](std::string_view value) {
    if (!first) first = value;
  });
  return first;
}

// The name of a field with blanks before its colon. The standard forbids them: one reader would
// take "Content-Length :" for the length, and another for a field of another name.
std::optional<std::string_view> FindBlankBeforeColon(std::string_view fields) {
  while (!fields.empty()) {
    const std::string_view line = TakeUpTo(fields, '\n');
    const size_t colon = line.find(':');
    // A line that starts with a blank continues the one before it, in an old form of folding.
    if (colon == std::string_view::npos || line.starts_with(' ') || line.starts_with('\t'))
      continue;
    const std::string_view name = line.substr(0, colon);
    if (name.ends_with(' ') || name.ends_with('\t')) return name;
  }
  return std::nullopt;
}

// Logs why an answer is of no use.
template <typename... Values>
std::nullopt_t Refuse(std::string_view reason, const Values&... values) {
  DebugPrint(reason, values...);
  return std::nullopt;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view other) {
  return text.size() == other.size() && StartsWithIgnoringCase(text, other);
}

// The name of a field that the client reads and that goes on over a folded line, a form that the
// standard has retired: read line by line, its value would be cut short.
std::optional<std::string_view> FindFoldedField(std::string_view fields) {
  constexpr std::string_view kReadFields[] = {"Content-Length", "Transfer-Encoding",
                                              "Content-Encoding", "Connection"};
  std::string_view name;
  while (!fields.empty()) {
    const std::string_view line = TakeUpTo(fields, '\n');
    if (!line.starts_with(' ') && !line.starts_with('\t')) {
      name = line.substr(0, line.find(':'));
    } else if (std::ranges::any_of(kReadFields,
                                   [&](auto read) { return EqualsIgnoringCase(name, read); })) {
      return name;
    }
  }
  return std::nullopt;
}

// Whether a field that holds a list of options, such as Connection, names `option` in any of its
// lines.
bool NamesOption(std::string_view fields, std::string_view name, std::string_view option) {
  bool named = false;
  ForEachField(fields, name, [&](std::string_view options) {
    while (!options.empty())
      named = EqualsIgnoringCase(TrimBlanks(TakeUpTo(options, ',')), option) || named;
  });
  return named;
}

// Whether the codings of all Transfer-Encoding fields, which make one list in their order, come to
// chunks alone: the last must be chunked for the end of the body to be known, and no other coding
// is undone. Logs why not.
bool IsSentInChunksAlone(std::string_view fields) {
  size_t chunked = 0;
  std::optional<std::string_view> other;
  ForEachField(fields, "Transfer-Encoding:", [&](std::string_view value) {
    for (std::string_view codings = value; !codings.empty();) {
      const std::string_view coding = TrimBlanks(TakeUpTo(codings, ','));
      // An empty element of a list counts for nothing.
      if (coding.empty()) continue;
      if (EqualsIgnoringCase(coding, kChunked)) {
        ++chunked;
      } else {
        other = other.value_or(value);
      }
    }
  });
  if (other || chunked == 0) {
    DebugPrint("HTTP refused: the body is sent as \"%a\", of which only chunks are read\n",
               other.value_or(FindField(fields, "Transfer-Encoding:").value_or("")));
    return false;
  }
  if (chunked > 1) {
    DebugPrint("HTTP refused: the body is sent in chunks %d times over\n", chunked);
    return false;
  }
  return true;
}

bool KeepsConnection(std::string_view statusLine, std::string_view fields) {
  return !statusLine.starts_with("HTTP/1.0") && !NamesOption(fields, "Connection:", "close");
}

bool IsNumber(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, IsDigit<char>);
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  return digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
}

// The body's length from its Content-Length fields, of which there is at least one. Two that
// differ leave the end of the body unknown, and the next answer would start in the wrong place.
std::optional<size_t> ParseLength(std::string_view fields, size_t largest) {
  std::optional<std::string_view> length;
  std::optional<std::string_view> malformed;
  std::optional<std::string_view> differing;
  ForEachField(fields, "Content-Length:", [&](std::string_view value) {
    if (!IsNumber(value)) {
      malformed = malformed.value_or(value);
    } else if (!length) {
      length = value;
    } else if (WithoutLeadingZeros(value) != WithoutLeadingZeros(*length)) {
      differing = differing.value_or(value);
    }
  });
  if (malformed) return Refuse("HTTP refused: the Content-Length \"%a\" is no size\n", *malformed);
  if (differing) {
    return Refuse("HTTP refused: one Content-Length says %a, another %a\n", *length, *differing);
  }
  const auto size = ParseUnsigned(*length);
  if (!size || *size > largest) {
    return Refuse("HTTP refused: a body of %a bytes is over the limit of %d\n",
                  WithoutLeadingZeros(*length), largest);
  }
  return static_cast<size_t>(*size);
}

}  // namespace

AsciiString BuildGetRequest(std::string_view host, std::string_view path) {
  const AsciiString target = EncodeBlanks(path);
  if (!target || HasControlCharacter(target) || HasControlCharacter(host)) return {};
  // A compressed body is refused, so none is asked for.
  AsciiString request = Formatted(
      "GET %a HTTP/1.1\r\n"
      "Accept: */*\r\n"
      "Accept-Encoding: identity\r\n"
      "Host: %a\r\n"
      "Connection: Keep-Alive\r\n\r\n",
      target, host);
  return request.size() <= kMaxRequestLength ? std::move(request) : AsciiString{};
}

bool IsInterimResponse(std::string_view header) {
  const uint64_t code = GetResponseCode(TakeUpTo(header, '\n'));
  return code >= kFirstInterimCode && code < kStatusOk && code != kSwitchingProtocols;
}

std::optional<ResponseHeader> ParseResponseHeader(std::string_view header, size_t largest) {
  const std::string_view statusLine = TakeUpTo(header, '\n');
  if (const uint64_t code = GetResponseCode(statusLine); code != kStatusOk) {
    return Refuse("HTTP refused: the server answered %d, not 200\n", code);
  }
  if (const auto name = FindBlankBeforeColon(header)) {
    return Refuse("HTTP refused: the field \"%a\" has blanks before its colon\n", *name);
  }
  // Where one reader would stop at it and another would not.
  if (header.find('\0') != std::string_view::npos) {
    return Refuse("HTTP refused: the header holds a NUL byte\n");
  }
  if (const auto name = FindFoldedField(header)) {
    return Refuse("HTTP refused: the field \"%a\" is folded over more than one line\n", *name);
  }
  const std::string_view encoding = FindField(header, "Content-Encoding:").value_or("identity");
  if (!EqualsIgnoringCase(encoding, "identity")) {
    return Refuse("HTTP refused: the body is in the encoding \"%a\", which was not asked for\n",
                  encoding);
  }
  const bool keeps = KeepsConnection(statusLine, header);
  // A transfer coding outweighs a Content-Length.
  if (FindField(header, "Transfer-Encoding:")) {
    if (!IsSentInChunksAlone(header)) return std::nullopt;
    return ResponseHeader{BodyFraming::Chunked, 0, keeps};
  }
  if (!FindField(header, "Content-Length:"))
    return ResponseHeader{BodyFraming::UntilClose, 0, false};
  const auto length = ParseLength(header, largest);
  if (!length) return std::nullopt;
  return ResponseHeader{BodyFraming::Length, *length, keeps};
}

ByteSpan ChunkedDecoder::Take(ByteSpan& input) {
  while (!input.empty() && !Ended() && !Malformed()) {
    if (State_ == State::Data) {
      const size_t size = static_cast<size_t>(std::min<uint64_t>(Left_, input.size()));
      const ByteSpan data = input.first(size);
      input = input.subspan(size);
      Left_ -= size;
      if (Left_ == 0) State_ = State::DataEnd;
      return data;
    }
    TakeFramingByte(static_cast<char>(input.front()));
    input = input.subspan(1);
  }
  return {};
}

void ChunkedDecoder::TakeFramingByte(char byte) {
  // A carriage return may only end a line.
  if (std::exchange(CarriageReturn_, false) && byte != '\n') {
    State_ = State::Malformed;
    return;
  }
  if (byte == '\r') {
    CarriageReturn_ = true;
    return;
  }
  if (byte == '\n') return TakeLineEnd();
  switch (State_) {
    case State::Size:
      return TakeSizeByte(byte);
    case State::Extension:
      if (++LineLength_ > kMaxChunkLine) State_ = State::Malformed;
      return;
    case State::Trailer:
      ++LineLength_;
      if (++TrailerLength_ > kMaxTrailer) State_ = State::Malformed;
      return;
    default:
      State_ = State::Malformed;
      return;
  }
}

void ChunkedDecoder::TakeSizeByte(char byte) {
  const auto digit = HexDigitValue(byte);
  if (++LineLength_ > kMaxChunkLine) {
    State_ = State::Malformed;
  } else if (byte == ';' && Digits_) {
    State_ = State::Extension;
  } else if ((byte == ' ' || byte == '\t') && Digits_) {
    DigitsEnd_ = true;
  } else if (digit && !DigitsEnd_ && Left_ <= UINT64_MAX / kHexadecimal) {
    Left_ = Left_ * kHexadecimal + *digit;
    Digits_ = true;
  } else {
    State_ = State::Malformed;
  }
}

void ChunkedDecoder::TakeLineEnd() {
  const size_t lineLength = std::exchange(LineLength_, 0);
  switch (State_) {
    case State::Size:
    case State::Extension:
      if (!Digits_) {
        State_ = State::Malformed;
        return;
      }
      Digits_ = DigitsEnd_ = false;
      State_ = Left_ == 0 ? State::Trailer : State::Data;
      return;
    case State::DataEnd:
      State_ = State::Size;
      return;
    case State::Trailer:
      // The empty line ends it.
      if (lineLength == 0) State_ = State::Ended;
      return;
    default:
      State_ = State::Malformed;
      return;
  }
}

}  // namespace net
