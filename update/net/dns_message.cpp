#include "update/net/dns_message.h"

#include "platform/ethernet.h"
#include "update/net/common.h"

namespace net {
namespace {

constexpr size_t kMaxLabelLength = 31;
constexpr size_t kMaxQuerySize = 128;

constexpr uint16_t kResponse = 0x8000;
constexpr uint16_t kRecursionDesired = 0x0100;
constexpr uint16_t kRecursionAvailable = 0x0080;
constexpr uint8_t kPointerMark = 0xC0;

struct DNS_HEADER {
  BigEndian16 Id;
  BigEndian16 Flags;
  BigEndian16 Questions;
  BigEndian16 Answers;
  BigEndian16 Authorities;
  BigEndian16 Additions;
};
static_assert(sizeof(DNS_HEADER) == 12);

// Follows the name in a question and in a record.
struct DNS_KIND {
  bool IsInternetAddress() const { return Type == 1 && Class == 1; }

  BigEndian16 Type;
  BigEndian16 Class;
};

constexpr DNS_KIND kInternetAddress{1, 1};

struct DNS_RECORD {
  DNS_KIND Kind;
  uint8_t TimeToLive[4];
  BigEndian16 DataLength;
};
static_assert(sizeof(DNS_RECORD) == 10);

// A name ends at an empty label or at a pointer, which need not be followed to get past it.
bool SkipName(ByteReader& reader) {
  while (const auto length = reader.Read<uint8_t>()) {
    if (*length == 0) return true;
    if ((*length & kPointerMark) == kPointerMark) return reader.Skip(1);
    if (!reader.Skip(*length)) break;
  }
  return false;
}

// Moves `answer` behind its question. Returns why it is no answer to `query`, or an empty text.
std::string_view CheckQuestion(ByteSpan query, const DNS_HEADER& header, ByteReader& answer) {
  ByteReader asked{query};
  const auto ours = asked.Read<DNS_HEADER>();
  if (!ours || header.Id != ours->Id) return "Transaction ID wrong!\n";
  if (!(header.Flags & kResponse) || !(header.Flags & kRecursionAvailable)) {
    return "Query error: not standard query!\n";
  }
  if (header.Questions != ours->Questions) return "question count wrong!\n";

  const auto name = asked.ReadAsciiString();
  if (!name || answer.ReadAsciiString() != name) return "question query wrong!\n";
  const auto kind = answer.Read<DNS_KIND>();
  return kind && kind->IsInternetAddress() ? "" : "Not Type A,Class IN!\n";
}

std::optional<EFI_IPv4_ADDRESS> FindAddress(ByteReader& reader, uint16_t records) {
  for (; records != 0 && SkipName(reader); --records) {
    const auto record = reader.Read<DNS_RECORD>();
    const auto data = record ? reader.ReadBytes(record->DataLength) : std::nullopt;
    if (!data) break;
    DebugPrint("AnswerLen = %d\n", data->size());
    if (record->Kind.IsInternetAddress() && data->size() == sizeof(EFI_IPv4_ADDRESS)) {
      return ReadAt<EFI_IPv4_ADDRESS>(*data, 0);
    }
  }
  DebugPrint("no IP answer!\n");
  return std::nullopt;
}

}  // namespace

std::optional<ByteBuffer> BuildDnsQuery(uint16_t id, std::string_view host) {
  ByteWriter query;
  query.Write(DNS_HEADER{.Id = id, .Flags = kRecursionDesired, .Questions = 1});
  do {
    const std::string_view label = TakeUpTo(host, '.');
    if (label.empty() || label.size() > kMaxLabelLength) return std::nullopt;
    query.Write(static_cast<uint8_t>(label.size())).WriteBytes(AsBytes(label));
  } while (!host.empty());
  query.Write(uint8_t{0}).Write(kInternetAddress);
  return query.Size() <= kMaxQuerySize ? query.Finish() : std::nullopt;
}

std::optional<EFI_IPv4_ADDRESS> ParseDnsAnswer(ByteSpan query, ByteSpan answer) {
  ByteReader reader{answer};
  const DNS_HEADER header = reader.Read<DNS_HEADER>().value_or(DNS_HEADER{});
  if (const std::string_view fault = CheckQuestion(query, header, reader); !fault.empty()) {
    DebugPrint(fault);
    return std::nullopt;
  }
  return FindAddress(reader, header.Answers);
}

}  // namespace net
