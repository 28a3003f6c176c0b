#include "update/net/http_message.h"

#include <algorithm>

#include "update/net/common.h"

namespace net {
namespace {

constexpr size_t kMaxRequestLength = 1039;
constexpr uint64_t kStatusOk = 200;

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

// A field's value, without the blanks around it; `name` ends with the colon.
std::optional<std::string_view> FindField(std::string_view fields, std::string_view name) {
  while (!fields.empty()) {
    const std::string_view line = TakeUpTo(fields, '\n');
    if (!StartsWithIgnoringCase(line, name)) continue;
    const std::string_view value = SkipBlanks(line.substr(name.size()));
    return value.substr(0, value.find_last_not_of(" \t\r") + 1);
  }
  return std::nullopt;
}

// Logs why an answer is of no use.
template <typename... Values>
std::nullopt_t Refuse(std::string_view reason, const Values&... values) {
  DebugPrint(reason, values...);
  return std::nullopt;
}

bool KeepsConnection(std::string_view statusLine, std::string_view fields) {
  if (statusLine.starts_with("HTTP/1.0")) return false;
  return !StartsWithIgnoringCase(FindField(fields, "Connection:").value_or(""), "close");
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

std::optional<ResponseHeader> ParseResponseHeader(std::string_view header) {
  const std::string_view statusLine = TakeUpTo(header, '\n');
  if (const uint64_t code = GetResponseCode(statusLine); code != kStatusOk) {
    return Refuse("HTTP refused: the server answered %d, not 200\n", code);
  }
  constexpr std::string_view kIdentity = "identity";
  const std::string_view encoding = FindField(header, "Content-Encoding:").value_or(kIdentity);
  if (encoding.size() != kIdentity.size() || !StartsWithIgnoringCase(encoding, kIdentity)) {
    return Refuse("HTTP refused: the body is in the encoding \"%a\", which was not asked for\n",
                  encoding);
  }
  const auto lengthField = FindField(header, "Content-Length:");
  if (!lengthField) return Refuse("HTTP refused: the answer gives no Content-Length\n");
  const auto length = ParseUnsigned(*lengthField);
  if (!length || *length > INT32_MAX) {
    return Refuse("HTTP refused: the Content-Length \"%a\" is no size\n", *lengthField);
  }
  return ResponseHeader{*length, KeepsConnection(statusLine, header)};
}

}  // namespace net
