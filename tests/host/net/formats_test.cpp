// The formats that arrive from the network: the index, DNS answers, a PPP peer's options, DEFLATE
// streams and archives.
#include <zlib.h>

#include <random>

#include "tests/support/firmware_test.h"
#include "tests/support/simulated_network.h"
#include "update/net/common.h"
#include "update/net/dns_message.h"
#include "update/net/inflate.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/lcp.h"
#include "update/net/ppp/md5.h"
#include "update/net/unzip.h"
#include "update/update_index.h"

namespace {

using namespace std::string_literals;
using namespace net;
using NetFormats = FirmwareTest;

// The path comes last and brings its own line end, so a caller can close an entry with CRLF, with
// LF alone or with nothing at all.
std::string IndexEntry(int version, const std::string& path) {
  return "<version> \t" + std::to_string(version) +
         "\r\nnotes\r\n<release-date> 21/08/2019\r\n<path> " + path;
}

TEST_F(NetFormats, TheIndexOffersItsHighestCompleteEntry) {
  const UpdateIndex index =
      AnalyzeIdx(IndexEntry(301, "\\pub\\a.zip\r\n") + IndexEntry(305, "/pub/b.zip\r\n") +
                 IndexEntry(999, "no separator\r\n") + IndexEntry(305, "x \\pub\\mb\\c.zip\n") +
                 IndexEntry(303, "/pub/d.zip"));
  // The 999 entry is counted, yet its path has no separator, so the summary passes over it. Of the
  // two entries for 305 the later one wins, and the text before its first backslash is dropped.
  ASSERT_EQ(index.Entries.size(), 5U);
  const UPDATE_INDEX_ENTRY& newest = index.Summary();
  EXPECT_EQ(newest.Version, 305U);
  EXPECT_TRUE(newest.ROMPath == u"\\pub\\mb" && newest.Name == u"c.zip");
  // The year is kept as two digits: 2019 is stored as 19.
  EXPECT_EQ(std::tuple(newest.Day, newest.Month, newest.Year), std::tuple(21, 8, 19));
  EXPECT_TRUE(index.Entries.back().Name == u"d.zip");

  // A version without its path is not paired with the path of the entry after it.
  const UpdateIndex fused =
      AnalyzeIdx("<version>998\r\n<release-date>1/1/2020\r\n" + IndexEntry(301, "/pub/old.zip"));
  // Had 998 borrowed the next entry's path, it would have beaten 301.
  EXPECT_EQ(fused.Summary().Version, 301U);
  EXPECT_TRUE(fused.Summary().Name == u"old.zip");

  std::string tooMany;
  // One entry more than the index holds: the twenty-first is dropped, so 20 is the highest. Empty
  // input still gives a summary, with version 315.
  for (int version = 1; version <= 21; ++version) tooMany += IndexEntry(version, "/a/b\r\n");
  EXPECT_EQ(AnalyzeIdx(tooMany).Summary().Version, 20U);
  EXPECT_EQ(AnalyzeIdx("").Summary().Version, 315U);
}

TEST_F(NetFormats, AnAddressIsFourNumbersAndNothingElse) {
  // White space around the address is accepted; the texts below fail on a missing, empty,
  // oversized or extra number, or on characters left over.
  EXPECT_EQ(ParseIpv4(u" \t10.0.255.1\r\n"), (EFI_IPv4_ADDRESS{{10, 0, 255, 1}}));
  for (const auto* text :
       {u"", u"1.2.3", u"1.2.3.256", u"1.2.3.4x", u"1..2.3", u"1.2.3.4.", u"1.2.3.4.5"}) {
    EXPECT_FALSE(ParseIpv4(text)) << Narrow(text).c_str();
  }
}

TEST_F(NetFormats, OnlyAProperDnsAnswerGivesAnAddress) {
  const std::string query{AsText(*BuildDnsQuery(0x1234, "a.test"))};
  // Twelve header bytes, then the name as length-prefixed labels from offset 12, a zero byte, and
  // type and class 1. The offsets patched below count from here.
  ASSERT_EQ(query, "\x12\x34\1\0\0\1\0\0\0\0\0\0\1a\4test\0\0\1\0\1"s);
  const auto parse = [&](const std::string& answer) {
    return ParseDnsAnswer(AsBytes(query), AsBytes(answer));
  };
  const std::string good = SimulatedNetwork::AnswerWithAddress(query);

  // An alias whose own name is spelt out, then the address.
  std::string aliased = good;
  // The alias record has type 5 and four data bytes: the label "b", then a pointer to offset 14,
  // where "test" stands in the question. The answer count in byte 7 must rise to 2 with it.
  aliased.insert(query.size(), "\1a\4test\0\0\5\0\1\0\0\0\0\0\4\1b\xC0\x0E"s);
  aliased[7] = 2;
  EXPECT_EQ(parse(aliased), SimulatedNetwork::kWebServer);

  // In order: another query's identifier, the response bit cleared, the second flags byte cleared,
  // two questions, no answers, a question for "b.test", and an address said to be three bytes
  // long.
  const std::pair<size_t, char> faults[] = {{1, 0x35}, {2, 0x01}, {3, 0x00},           {5, 2},
                                            {7, 0},    {13, 'b'}, {good.size() - 5, 3}};
  for (const auto& [offset, byte] : faults) {
    std::string answer = good;
    answer[offset] = byte;
    EXPECT_FALSE(parse(answer)) << "byte " << offset;
  }
  for (size_t size = 0; size < good.size(); ++size) EXPECT_FALSE(parse(good.substr(0, size)));

  // A label of 31 characters is the base: one more makes 32, and four joined by dots make 127.
  // Both are refused, although DNS itself allows 63 and 255.
  const std::string label(31, 'x');
  for (const std::string& host :
       {""s, "a..b"s, label + "x.test", label + "." + label + "." + label + "." + label}) {
    EXPECT_FALSE(BuildDnsQuery(1, host)) << host;
  }
}

TEST_F(NetFormats, Md5MatchesTheRfcsDigests) {
  const std::string digits = "1234567890123456789012345678901234567890";
  EXPECT_EQ(AsText(MD5Digest({})),
            "\xd4\x1d\x8c\xd9\x8f\x00\xb2\x04\xe9\x80\x09\x98\xec\xf8\x42\x7e"s);
  // Two pieces of 40 bytes must hash like one text of 80, so the 64-byte block is filled partly
  // from each piece.
  EXPECT_EQ(AsText(MD5Digest({AsBytes(digits), AsBytes(digits)})),
            "\x57\xed\xf4\xa2\x2b\xe3\xc9\x55\xac\x49\xda\x2e\x21\x07\xb6\x7a"s);
}

// Keeps what a link would have sent to the peer: the protocol number, then the packet.
class SentPackets : public PppOutput {
 public:
  std::vector<std::string> Sent;

 private:
  // The payload is copied into a string, so it can be examined after the call has returned.
  void SendSessionPayload(ByteSpan payload) override { Sent.emplace_back(AsText(payload)); }
};

constexpr char kPeersIdentifier = '\x77';

// The length counts the four header bytes too: a four-byte option gives 8. Its high byte is fixed
// at zero, so the options may take up at most 251 bytes.
std::string ConfigureRequest(const std::string& options) {
  return std::string{kConfigureRequest, kPeersIdentifier, '\0',
                     static_cast<char>(4 + options.size())} +
         options;
}

TEST_F(NetFormats, APeersRequestIsAnsweredOptionByOption) {
  constexpr size_t kHeaderSize = 6;  // The protocol number, the code, the identifier, the length.
  SentPackets output;
  LCP_SERVICE lcp{output};
  IPCP_SERVICE ipcp{output};
  lcp.Open();
  // Our request holds the packet size, then the magic number's type, length and four bytes.
  const std::string magic = output.Sent.back().substr(kHeaderSize + 4 + 2);
  // A further option in our request would make this tail longer, and the looped request at the end
  // would then not carry our number alone.
  ASSERT_EQ(magic.size(), 4U);

  // Each option is its type, its whole length including these two bytes, and its value.
  const std::string pap = "\3\4\xC0\x23"s;
  const std::string eap = "\3\4\xC2\x27"s;
  const std::string callback = "\x0D\3\6"s;
  const std::string address = "\3\6\x0A\x40\0\1"s;
  struct Case {
    bool IsLcp;
    std::string Options;
    uint8_t Answer;
    std::string Answered;  // Empty: the options as they came.
  };
  // An Ack repeats the whole request, while a Nak or Reject carries only the options at issue: a
  // good address beside an unknown option is left out of the Reject.
  const Case cases[] = {
      {true, "\1\4\5\xD4\5\6PEER" + pap, kConfigureAck, ""},
      {true, "\3\5\xC2\x23\5"s, kConfigureAck, ""},
      {true, eap, kConfigureNak, pap},
      {true, "\3\5\xC2\x23\x81"s, kConfigureNak, pap},  // CHAP, but not with MD5.
      {true, callback, kConfigureReject, ""},
      {true, callback + eap, kConfigureNak, pap},  // The Nak goes first, and alone.
      {false, address, kConfigureAck, ""},
      {false, address + "\x81\6\0\0\0\0"s, kConfigureReject, "\x81\6\0\0\0\0"s},
      {false, address + "\x7F\2"s, kConfigureReject, "\x7F\2"s},
  };
  for (const auto& [isLcp, options, answer, answered] : cases) {
    SCOPED_TRACE(testing::PrintToString(options));
    output.Sent.clear();
    const std::string bytes = ConfigureRequest(options);
    const auto request = PppPacket::Parse(AsBytes(bytes));
    ASSERT_TRUE(request);
    // Both states are set again for each case, so no case depends on what the previous answer did.
    // IPCP is never opened here and gets its state only this way.
    lcp.SetState(PppState::ReqSent);
    ipcp.SetState(PppState::ReqSent);
    isLcp ? lcp.PPP_LCP_Interpret(*request) : ipcp.PPP_NCP_IP_Interpret(*request);
    ASSERT_EQ(output.Sent.size(), 1U);
    const std::string& sent = output.Sent.front();
    EXPECT_EQ(sent.substr(0, 2), isLcp ? "\xC0\x21"s : "\x80\x21"s);
    EXPECT_EQ(sent[2], answer);
    // The answer must repeat the request's identifier, by which a peer matches the two.
    EXPECT_EQ(sent[3], kPeersIdentifier);
    EXPECT_EQ(sent.substr(kHeaderSize), answered.empty() ? options : answered);
  }

  // Our own number coming back means a looped line: the peer is asked to pick another.
  output.Sent.clear();
  const std::string looped = ConfigureRequest("\5\6" + magic);
  // LCP is still in ReqSent: the last cases were for IPCP, after the state had been set for both.
  lcp.PPP_LCP_Interpret(*PppPacket::Parse(AsBytes(looped)));
  ASSERT_EQ(output.Sent.size(), 1U);
  EXPECT_EQ(output.Sent[0][2], kConfigureNak);
  EXPECT_EQ(output.Sent[0].substr(kHeaderSize, 2), "\5\6");
  EXPECT_NE(output.Sent[0].substr(kHeaderSize + 2), magic);
}

// Runs, repeats near and far, and bytes rare enough to get codes longer than the lookup table's.
std::string VariedData() {
  std::mt19937 random{1};
  // Each byte value is 0.92 times as likely as the one below it: 0 comes up in 8% of draws, 100 in
  // about 0.002%.
  std::geometric_distribution<int> skewed{0.08};
  // The run of 300 exceeds DEFLATE's longest match of 258, and it keeps the modulo by the size
  // below from dividing by zero.
  std::string data(300, 'x');
  while (data.size() < 150'000) {
    data += static_cast<char>(skewed(random));
    if (random() % 40 == 0) data += data.substr(random() % data.size(), random() % 300);
  }
  return data;
}

TEST_F(NetFormats, InflateUndoesEveryKindOfBlock) {
  const std::string data = VariedData();
  // These give stored blocks, dynamic codes, fixed codes, literals without matches, and matches at
  // distance one only.
  for (const auto& [level, strategy] :
       {std::pair{0, 0}, {9, 0}, {6, Z_FIXED}, {6, Z_HUFFMAN_ONLY}, {6, Z_RLE}}) {
    const std::string packed = Deflate(data, level, strategy);
    std::vector<uint8_t> output(data.size());
    // The trailer must stay unread: the consumed count has to stop at the stream's own end.
    const InflateResult result = puff(output, AsBytes(packed + "trailer"));
    EXPECT_EQ(result.Status, InflateStatus::Done);
    EXPECT_EQ(result.Consumed, packed.size());
    EXPECT_TRUE(AsText(output) == data) << level << " " << strategy;
    // With no output buffer the bytes are only counted, which tells a caller the size needed.
    EXPECT_EQ(puff({}, AsBytes(packed)).Produced, data.size());

    EXPECT_EQ(puff(output, AsBytes(packed).first(packed.size() - 1)).Status,
              InflateStatus::InputEnded);
    // This comes last because the checks above need the full-sized buffer.
    output.pop_back();
    EXPECT_EQ(puff(output, AsBytes(packed)).Status, InflateStatus::OutputFull);
  }
}

TEST_F(NetFormats, InflateNamesWhatIsWrongWithAStream) {
  // Bits are read from the low end of each byte. In 0x07 the final bit is followed by block type
  // 3, which is reserved. 0xFD announces 31 + 257 = 288 length codes, above the 286 allowed. The
  // RepeatTooLong stream asks for 138 zeros twice, 276 where 258 lengths are due. The last one
  // copies from distance 1 before anything has been written.
  const std::pair<std::string, InflateStatus> streams[] = {
      {"\x07", InflateStatus::BadBlockType},
      {"\x01\x01\x00\xFF\xFF"s, InflateStatus::BadStoredLength},
      {"\xFD\x00\x00"s, InflateStatus::TooManyCodes},
      {"\x05\x00\x00\x00"s, InflateStatus::BadCodeLengthCode},
      {"\x05\x00\x12\x00\x00"s, InflateStatus::RepeatWithoutLength},
      {"\x05\x00\x90\xE0\xFF\xFF"s, InflateStatus::RepeatTooLong},
      {"\x1B\x03\x00"s, InflateStatus::BadSymbol},
      {"\x03\x02\x00"s, InflateStatus::DistanceTooFar},
  };
  std::array<uint8_t, 16> output{};
  for (const auto& [stream, status] : streams)
    EXPECT_EQ(puff(output, AsBytes(stream)).Status, status);
}

TEST_F(NetFormats, AMembersNameCannotLeadOutOfTheRootFolder) {
  // Only what follows the last slash of either kind is kept, and ".." becomes empty. An empty name
  // is no error: the data still arrives.
  const std::pair<std::string, std::u16string> names[] = {{"NEW.CAP", u"NEW.CAP"},
                                                          {"EFI/BOOT\\BOOTX64.EFI", u"BOOTX64.EFI"},
                                                          {"a/..", u""},
                                                          {"folder/", u""}};
  for (const auto& [stored, plain] : names) {
    ArchiveMember member;
    ASSERT_EQ(UnzipRom(AsBytes(MakeZip(stored, "image")), member), EFI_SUCCESS);
    EXPECT_TRUE(member.Name == plain) << stored;
    EXPECT_EQ(AsText(member.Data), "image");
  }
}

TEST_F(NetFormats, ADamagedArchiveIsRefused) {
  // In a member's local header the checksum is at 14, the packed size at 18 and the full size at
  // 22, so twelve bytes cover all three.
  constexpr size_t kCrcOffset = 14;
  const std::string good = MakeZip("a", "image");
  ArchiveMember member;
  EXPECT_EQ(UnzipRom(AsBytes(std::string{good}.replace(kCrcOffset, 1, "?")), member),
            EFI_CRC_ERROR);
  // With the checksum and sizes in a data descriptor, the header says "empty".
  EXPECT_TRUE(
      EFI_ERROR(UnzipRom(AsBytes(std::string{good}.replace(kCrcOffset, 12, 12, '\0')), member)));
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_TRUE(EFI_ERROR(UnzipRom(AsBytes(good).first(size), member)));
  }
  EXPECT_TRUE(member.Data.empty());
}

TEST_F(NetFormats, AMemberLargerThanAnImageIsRefusedBeforeItIsAllocated) {
  constexpr size_t kSizeOffset = 22;
  // Random bytes hardly pack, so the stream could stand for as much as the header says.
  std::string noise(size_t{80} << 10, '\0');
  std::ranges::generate(noise, std::mt19937{1});
  std::string archive = MakeZip("a", noise);
  const uint32_t announced = kLargestImage + 1;
  archive.replace(kSizeOffset, sizeof(announced), AsText(BytesOf(announced)));
  ArchiveMember member;
  EXPECT_EQ(UnzipRom(AsBytes(archive), member), EFI_COMPROMISED_DATA);
  // The peak also counts memory already freed, so even a brief allocation of the announced size
  // would show.
  EXPECT_LT(Pool.PeakBytes(), kLargestImage);
}

}  // namespace
