// The whole client against scripted peers, most of which misbehave.
#include "update/connection.h"

#include <gmock/gmock.h>

#include <random>

#include "platform/protocol.h"
#include "platform/protocols/debug_text.h"
#include "platform/protocols/pppoe_data.h"
#include "platform/protocols/setup_services.h"
#include "platform/scope.h"
#include "tests/support/firmware_test.h"
#include "tests/support/simulated_concentrator.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using net::PppProtocol;
using enum ConnectResult;

class Connection : public FirmwareTest {
 protected:
  Connection() {
    InstallProtocol(&SetupServices);
    Network.Files["/board.idx"] =
        "<version>5300\r\n<release-date>1/2/2026\r\n<path>/pub/new.zip\r\n";
    Network.Files["/pub/new%20image.zip"] = MakeZip("folder/NEW.CAP", Image);
    Login(Peer.Name, Peer.Password);
  }
  ~Connection() override { DisconnectNetwork(); }

  void Login(const std::string& name, const std::string& password) {
    CopyText(Settings.Login.Login_Name, name);
    CopyText(Settings.Login.Login_Password, password);
  }

  // Whatever the peers do, an attempt ends within a minute, and a failed one leaves nothing behind.
  ConnectResult Connect(ConnectionType type) {
    Settings.Type = type;
    const auto start = Clock.Now();
    const ConnectResult result = ConnectNetwork(Settings);
    EXPECT_LT(Clock.Now() - start, 60s);
    EXPECT_EQ(Network.ChildCount() != 0, result == Connected);
    EXPECT_EQ(SessionIsActive(), result == Connected && type == ConnectionType::Pppoe);
    return result;
  }

  static bool SessionIsActive() {
    const auto* session = LocateProtocol<PPPOE_DATA>();
    return session && session->Active;
  }

  EFI_STATUS Download() { return DownloadImage("/pub/new image.zip", Downloaded); }

  SETUP_SERVICES_INTERFACE SetupServices{};
  SimulatedNetwork Network;
  SimulatedConcentrator Peer{Network};
  ConnectionSettings Settings{.Host = "update.test"};
  std::string Image = std::string(9000, 'a') + "the new image";
  ByteBuffer Downloaded;
};

TEST_F(Connection, DownloadsInAnySegmentsAndLeavesACopyOnEachUsbDrive) {
  firmware::Disk* drives[] = {&AddDisk(), &AddDisk(firmware::Path::UsbDrive(2))};
  firmware::Disk& internal = AddDisk(firmware::Path{}.PciRoot());
  drives[0]->Files.Put(u"NEW.CAP", AsBytes(Image + "an old tail"));

  for (const size_t segment : {1, 7, 4096}) {
    Network.SegmentSize = segment;
    ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    EXPECT_EQ(FetchNewestImageEntry("/board.idx")->Version, 5300U);
    ASSERT_EQ(Download(), EFI_SUCCESS);
    EXPECT_EQ(AsText(Downloaded), Image);
    EXPECT_EQ(GetDownloadProgress().Total, 0U);
  }
  for (firmware::Disk* drive : drives) EXPECT_EQ(AsText(*drive->Files.Contents(u"NEW.CAP")), Image);
  EXPECT_FALSE(internal.Files.Contents(u"NEW.CAP"));

  // A member without a name of its own does not take the one of the download before.
  Network.Files["/pub/nameless.zip"] = MakeZip("folder/..", "other");
  ASSERT_EQ(DownloadImage("/pub/nameless.zip", Downloaded), EFI_SUCCESS);
  for (firmware::Disk* drive : drives) {
    EXPECT_EQ(AsText(*drive->Files.Contents(u"NEW.CAP")), Image);
    EXPECT_EQ(AsText(*drive->Files.Contents(u"Download.zip")), "other");
  }
}

TEST_F(Connection, ARequestAfterTheServerHasEndedTheConnectionGoesOverANewOne) {
  const auto fetchBoth = [&] {
    ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
    ASSERT_EQ(Download(), EFI_SUCCESS);
    EXPECT_EQ(AsText(Downloaded), Image);
  };
  // While the server keeps the connection, it is the one.
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  fetchBoth();
  EXPECT_EQ(Network.Connections, 1U);
  // The keep-alive time runs out while the user reads the offer, whichever way the driver hears it.
  using enum SimulatedNetwork::Ending;
  for (const auto ending : {Fin, ResetAfterRequest, Reset}) {
    const size_t before = Network.Connections;
    Network.EndIdleConnections(ending);
    fetchBoth();
    EXPECT_EQ(Network.Connections, before + 1) << static_cast<int>(ending);
  }

  // One that closes after each answer, and says so or speaks HTTP/1.0.
  Network.ClosesAfterResponse = true;
  for (const char* version : {"HTTP/1.1", "HTTP/1.0"}) {
    Network.HttpVersion = version;
    ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    const size_t before = Network.Connections;
    fetchBoth();
    EXPECT_EQ(Network.Connections, before + 1) << version;
  }
}

TEST_F(Connection, ABodyInChunksOrOneThatEndsWithTheConnectionArrivesWhole) {
  using enum SimulatedNetwork::Body;
  const std::tuple<SimulatedNetwork::Body, size_t, size_t> cases[] = {{Chunked, 1, 1000},
                                                                      {Chunked, 7, 3},
                                                                      {Chunked, 4096, 9000},
                                                                      {UntilClose, 1, 0},
                                                                      {UntilClose, 4096, 0}};
  for (const auto& [framing, segment, chunk] : cases) {
    Network.Framing = framing;
    Network.SegmentSize = segment;
    Network.ChunkSize = chunk;
    ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    const size_t before = Network.Connections;
    ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
    ASSERT_EQ(Download(), EFI_SUCCESS);
    EXPECT_EQ(AsText(Downloaded), Image);
    EXPECT_EQ(GetDownloadProgress().Received, 0U);
    // A server that sends chunks keeps the connection, and one that ends the body ends it.
    EXPECT_EQ(Network.Connections, before + (framing == UntilClose)) << segment;
  }

  // What comes after the last chunk is no part of the next answer.
  Network.Framing = Length;
  Network.RawResponse =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\nHTTP/1.1 200";
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  const size_t before = Network.Connections;
  EXPECT_FALSE(FetchNewestImageEntry("/empty.idx")->Name);
  EXPECT_FALSE(FetchNewestImageEntry("/empty.idx")->Name);
  EXPECT_EQ(Network.Connections, before + 1);
}

TEST_F(Connection, ACancelOrTheTimeLimitOnAKeptConnectionIsNoReasonForAnother) {
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
  const size_t connections = Network.Connections;

  // The user calls the download off before the first byte of the answer comes.
  net::SetCancelRequest([] { return true; });
  EXPECT_EQ(Download(), EFI_ABORTED);
  net::SetCancelRequest(nullptr);
  EXPECT_THAT(StatusCodes.DebugLines, testing::Contains("ReceiveFile fin, Status = Aborted\n"));

  // The server hears the request and says nothing.
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
  Network.RawResponse = "";
  EXPECT_EQ(DownloadImage("/silent", Downloaded), EFI_TIMEOUT);
  EXPECT_EQ(Network.Connections, connections + 1);
  EXPECT_EQ(Network.Requests.size(), 4U);
}

TEST_F(Connection, AServerThatStallsOrTricklesIsGivenUpAndASlowOneIsWaitedFor) {
  std::string noise(size_t{128} << 10, '\0');
  std::ranges::generate(noise, std::mt19937{1});
  Network.Files["/pub/noise.zip"] = MakeZip("NOISE.CAP", noise);
  // A segment a second: the download takes longer than any single wait may.
  Network.SegmentPause = 1s;
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
  const auto start = Clock.Now();
  ASSERT_EQ(DownloadImage("/pub/noise.zip", Downloaded), EFI_SUCCESS);
  EXPECT_GT(Clock.Now() - start, 80s);
  EXPECT_EQ(AsText(Downloaded), noise);

  // Each is given up: 4 KiB just before each half minute by its average; a byte as seldom or every
  // few seconds, from the start or once the header is there, within a span of the request; and a
  // server that falls silent for good after most of the body, after more than a span, within a span
  // of its last bytes.
  constexpr std::chrono::milliseconds span{net::TransferPace::kSpanMilliseconds};
  const size_t most = noise.size() * 7 / 8;
  const std::tuple<size_t, std::chrono::milliseconds, size_t, size_t, std::chrono::milliseconds>
      cases[] = {{4096, 29s, 0, 0, 10min},
                 {1, 29s, 40, 0, span},
                 {1, 3s, 0, 0, span},
                 {1, 3s, 40, 0, span},
                 {1460, 2s, 0, most, span}};
  for (const auto& [segment, pause, prompt, stallsAfter, within] : cases) {
    Network.SegmentSize = segment;
    Network.SegmentPause = pause;
    Network.PromptBytes = prompt;
    std::optional<firmware::Duration> stalled;
    Network.OnArrival = [&, stallsAfter](size_t left) {
      if (stallsAfter == 0 || left > noise.size() - stallsAfter || stalled) return;
      stalled = Clock.Now();
      Network.SegmentPause = 1000h;
    };
    ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    // The index is small enough to come whole with a segment of these.
    if (segment == 1) {
      const auto begun = Clock.Now();
      EXPECT_EQ(FetchNewestImageEntry("/board.idx"), nullptr);
      EXPECT_LE(Clock.Now() - begun, within + 1s) << segment << " per " << pause.count();
      ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    }
    StatusCodes.Clear();
    const auto begun = Clock.Now();
    EXPECT_EQ(DownloadImage("/pub/noise.zip", Downloaded), EFI_TIMEOUT);
    EXPECT_LE(Clock.Now() - stalled.value_or(begun), within + 1s) << segment;
    if (stallsAfter != 0) {
      EXPECT_TRUE(stalled);
      EXPECT_GT(Clock.Now() - begun, span + 10s);
    }
    EXPECT_THAT(StatusCodes.DebugLines,
                testing::Contains(testing::StartsWith("The server is too slow: ")));
    Network.OnArrival = [](size_t) {};
  }
}

TEST_F(Connection, LinesOf8And16KbitsWithRetransmissionBackOffsBringTheArchive) {
  // What such lines carried to a sender of bursts, as measured: bursts at the line's rate, each
  // followed by the back-offs of a retransmission, a segment after each, up to the longest that a
  // sender waits. Between them 4 KiB can take longer than half a minute, and the average can stay
  // far below the line's rate.
  std::string noise(size_t{160} << 10, '\0');
  std::ranges::generate(noise, std::mt19937{3});
  Network.Files["/pub/noise.zip"] = MakeZip("NOISE.CAP", noise);
  const std::tuple<size_t, size_t, std::vector<std::chrono::milliseconds>> lines[] = {
      {1000, 12, {26s}}, {2000, 10, {13s, 26s}}, {1460, 30, {110s}}};
  for (const auto& [segment, burst, backOffs] : lines) {
    ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
    Network.SegmentSize = segment;
    Network.SegmentPause = 1s;
    size_t arrived = 0;
    Network.OnArrival = [&](size_t) {
      const size_t next = ++arrived % (burst + backOffs.size());
      Network.SegmentPause = next < burst ? 1s : backOffs[next - burst];
    };
    StatusCodes.Clear();
    const auto start = Clock.Now();
    ASSERT_EQ(DownloadImage("/pub/noise.zip", Downloaded), EFI_SUCCESS) << segment;
    EXPECT_GT(Clock.Now() - start, 300s);
    EXPECT_TRUE(AsText(Downloaded) == noise);
    EXPECT_THAT(StatusCodes.DebugLines,
                testing::Not(testing::Contains(testing::HasSubstr("The server is too slow"))));
    Network.OnArrival = [](size_t) {};
    Network.SegmentPause = {};
  }
}

TEST_F(Connection, ALineOf8KbitsFinishesAnArchiveAndFramingAroundNothingIsGivenUp) {
  // What such a line carries of a body: a thousand bytes a second, for four and a half hours.
  std::string noise(size_t{16} << 20, '\0');
  std::ranges::generate(noise, std::mt19937{2});
  Network.Files["/pub/large.zip"] = MakeZip("LARGE.CAP", noise);
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
  Network.SegmentSize = 1000;
  Network.SegmentPause = 1s;
  auto start = Clock.Now();
  ASSERT_EQ(DownloadImage("/pub/large.zip", Downloaded), EFI_SUCCESS);
  EXPECT_GT(Clock.Now() - start, 16'000s);
  EXPECT_EQ(Downloaded.size(), noise.size());
  EXPECT_TRUE(AsText(Downloaded) == noise);

  // As fast a line, but a byte of the body in each thousand: a chunk extension pads each byte.
  std::string chunks = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 3000; ++i) chunks += "1;" + std::string(992, 'e') + "\r\nx\r\n";
  Network.RawResponse = chunks + "0\r\n\r\n";
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  StatusCodes.Clear();
  start = Clock.Now();
  EXPECT_EQ(DownloadImage("/padded", Downloaded), EFI_TIMEOUT);
  EXPECT_LE(Clock.Now() - start,
            std::chrono::milliseconds{net::TransferPace::kSpanMilliseconds} + 1s);
  EXPECT_THAT(StatusCodes.DebugLines,
              testing::Contains(testing::MatchesRegex(
                  "The server is too slow: [0-9]{1,3} bytes of the body in .*")));
}

TEST_F(Connection, ABadResponseFailsAndARetryWorks) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const std::string kChunked = "Transfer-Encoding: chunked\r\n\r\n";
  // Each with the debug line that says why.
  const std::tuple<std::string, bool, EFI_STATUS, std::string> responses[] = {
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, net::kRequestFailed,
       "the server answered 404, not 200"},
      {"SSH-2.0\r\n\r\n", false, net::kRequestFailed, "the server answered 0, not 200"},
      {ok + kChunked + "zz\r\n", false, net::kRequestFailed, "malformed"},
      {ok + kChunked + "2\r\nxxy\r\n0\r\n\r\n", false, net::kRequestFailed, "malformed"},
      {ok + kChunked + "2;" + std::string(2000, 'e') + "\r\n", false, net::kRequestFailed,
       "malformed"},
      {ok + kChunked + "10000000000000000\r\n", false, net::kRequestFailed, "malformed"},
      {ok + kChunked + "2\r\nxx\r\n0\r\n" + std::string(20'000, 't'), false, net::kRequestFailed,
       "malformed"},
      {ok + kChunked + "2\r\nxx\r\nFFFFFFF\r\n", false, net::kRequestFailed,
       "a chunk of 268435455 bytes after 2 bytes of the body is over the limit of 67108864"},
      {ok + kChunked + "ffffffffffffffff\r\n", false, net::kRequestFailed,
       "a chunk of 18446744073709551615 bytes after 0 bytes of the body is over the limit"},
      {ok + "Content-Length: 4294967296\r\n\r\n", false, net::kRequestFailed,
       "a body of 4294967296 bytes is over the limit of 67108864"},
      {ok + "Content-Length: 000123456789012345678901234567890\r\n\r\n", false, net::kRequestFailed,
       "a body of 123456789012345678901234567890 bytes is over the limit"},
      {ok + "Content-Length: 2\r\nContent-Length: 5\r\n\r\nxxyyy", false, net::kRequestFailed,
       "one Content-Length says 2, another 5"},
      {ok + "Content-Length : 2\r\n\r\nxx", false, net::kRequestFailed,
       "the field \"Content-Length \" has blanks before its colon"},
      {ok + "X-Other\t: 1\r\nContent-Length: 2\r\n\r\nxx", false, net::kRequestFailed,
       "the field \"X-Other\t\" has blanks before its colon"},
      {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: other\r\n\r\n", false, net::kRequestFailed,
       "the server answered 101, not 200"},
      {ok + "Transfer-Encoding: gzip, chunked\r\n\r\n", false, net::kRequestFailed,
       "sent as \"gzip, chunked\", of which only chunks are read"},
      // The codings of all the fields are one list.
      {ok + "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n2\r\nxx\r\n0\r\n\r\n",
       false, net::kRequestFailed, "sent as \"gzip\", of which only chunks are read"},
      {ok + "Transfer-Encoding: gzip\r\n" + kChunked + "2\r\nxx\r\n0\r\n\r\n", false,
       net::kRequestFailed, "sent as \"gzip\", of which only chunks are read"},
      {ok + "Transfer-Encoding: chunked,\r\n" + kChunked + "2\r\nxx\r\n0\r\n\r\n", false,
       net::kRequestFailed, "sent in chunks 2 times over"},
      {ok + "Content-Length: 2\r\nX-Note: a\0b\r\n\r\nxx"s, false, net::kRequestFailed,
       "the header holds a NUL byte"},
      {ok + "Content-Length:\r\n 2\r\n\r\nxx", false, net::kRequestFailed,
       "the field \"Content-Length\" is folded over more than one line"},
      {ok + "Connection: keep-alive,\r\n\tclose\r\nContent-Length: 2\r\n\r\nxx", false,
       net::kRequestFailed, "the field \"Connection\" is folded over more than one line"},
      {ok + kChunked + "2\r\nxx\r\n", true, EFI_CONNECTION_FIN,
       "HTTP Receive Fail: Connection Fin"},
      {ok + "Content-Length: 2\r\ncontent-encoding: gzip\r\n\r\nxx", false, net::kRequestFailed,
       "the encoding \"gzip\", which was not asked for"},
      {ok + "Content-Length: 2, 2\r\n\r\nxx", false, net::kRequestFailed,
       "the Content-Length \"2, 2\" is no size"},
      {ok + "X: " + std::string(20'000, 'x'), false, net::kRequestFailed,
       "the header is longer than 16384 bytes"},
      {ok + "Content-Length: 9\r\n\r\nshort", true, EFI_CONNECTION_FIN,
       "HTTP Receive Fail: Connection Fin"},
      {ok + "Content-Length: 9\r\n\r\nstalls", false, EFI_TIMEOUT, "HTTP Receive Fail: Timeout"},
  };
  for (const auto& [response, closes, status, reason] : responses) {
    Network.RawResponse = response;
    Network.ClosesAfterResponse = closes;
    ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    StatusCodes.Clear();
    EXPECT_EQ(DownloadImage("/other", Downloaded), status) << response.substr(0, 60);
    EXPECT_THAT(StatusCodes.DebugLines, testing::Contains(testing::HasSubstr(reason)));
    if (status == net::kRequestFailed) {
      EXPECT_THAT(StatusCodes.DebugLines,
                  testing::Contains("ReceiveFile fin, Status = HTTP Error\n"));
    }
    EXPECT_EQ(GetDownloadProgress().Received, 0U);
  }
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  EXPECT_EQ(Download(), EFI_SUCCESS);
}

TEST_F(Connection, InterimAnswersAreSkippedAndTheConnectionsOptionsAreAList) {
  const std::string archive = Network.Files["/pub/new%20image.zip"];
  const std::string length = "Content-Length: " + std::to_string(archive.size()) + "\r\n";
  const std::string interim =
      "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n";
  // Each answer with whether the server stays for the next request.
  const std::pair<std::string, bool> answers[] = {
      {interim + "HTTP/1.1 200 OK\r\n" + length + "\r\n", true},
      {"HTTP/1.1 200 OK\r\n" + length + "Content-Length: 0" + length.substr(16) + "\r\n", true},
      {"HTTP/1.1 200 OK\r\nConnection: keep-alive, close\r\n" + length + "\r\n", false},
      {"HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\nconnection:CLOSE\r\n" + length + "\r\n",
       false},
      {"HTTP/1.1 200 OK\r\nConnection: keep-alive, closed\r\n" + length + "\r\n", true},
  };
  for (const size_t segment : {1, 7, 4096}) {
    Network.SegmentSize = segment;
    for (const auto& [answer, stays] : answers) {
      Network.RawResponse = answer + archive;
      ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
      const size_t before = Network.Connections;
      for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(DownloadImage("/raw", Downloaded), EFI_SUCCESS) << answer;
        EXPECT_EQ(AsText(Downloaded), Image);
      }
      EXPECT_EQ(Network.Connections, before + !stays) << answer;
    }
  }
}

TEST_F(Connection, InterimAnswersCountToTheHeaderAndTheTimeLimitAndACancelHoldWhileBytesFlow) {
  const std::string archive = Network.Files["/pub/new%20image.zip"];
  const std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(archive.size()) + "\r\n\r\n" + archive;
  // A megabyte of interim answers in full segments, each there as soon as it is asked for.
  std::string interim;
  for (int i = 0; i < 40'000; ++i) interim += "HTTP/1.1 100 Continue\r\n\r\n";
  Network.RawResponse = interim + answer;
  Network.PromptBytes = SIZE_MAX;
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  StatusCodes.Clear();
  EXPECT_EQ(DownloadImage("/raw", Downloaded), net::kRequestFailed);
  EXPECT_THAT(StatusCodes.DebugLines,
              testing::Contains(testing::HasSubstr("the header is longer than 16384 bytes")));
  // A few interim answers still leave room for the header.
  Network.RawResponse = interim.substr(0, 500) + answer;
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  ASSERT_EQ(DownloadImage("/raw", Downloaded), EFI_SUCCESS);
  EXPECT_EQ(AsText(Downloaded), Image);

  // Every segment is there when it is asked for, but a slow host takes a while over each: a header
  // that never ends, and framing around next to nothing, are given up all the same.
  std::string chunks = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 3000; ++i) chunks += "1;" + std::string(992, 'e') + "\r\nx\r\n";
  const std::pair<std::string, size_t> flows[] = {
      {"HTTP/1.1 200 OK\r\nX-Note: " + std::string(16'000, 'n'), 16},
      {chunks + "0\r\n\r\n", 1000},
  };
  // Each may take a whole span of the pace, and the two together longer than the clock's patience.
  Clock.Patience =
      std::size(flows) * std::chrono::milliseconds{net::TransferPace::kSpanMilliseconds} +
      std::chrono::minutes{1};
  for (const auto& [response, segment] : flows) {
    Network.RawResponse = response;
    Network.SegmentSize = segment;
    ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    Clock.StallOverrun = 100ms;
    const auto start = Clock.Now();
    EXPECT_EQ(DownloadImage("/flowing", Downloaded), EFI_TIMEOUT) << response.substr(0, 60);
    EXPECT_LE(Clock.Now() - start,
              std::chrono::milliseconds{net::TransferPace::kSpanMilliseconds} + 1s);
    Clock.StallOverrun = {};
  }

  // Nor does the user who calls the download off wait for the bytes to stop.
  std::string noise(size_t{64} << 10, '\0');
  std::ranges::generate(noise, std::mt19937{3});
  Network.Files["/pub/noise.zip"] = MakeZip("NOISE.CAP", noise);
  Network.RawResponse.reset();
  Network.SegmentSize = 1460;
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  Clock.StallOverrun = 100ms;
  Clock.After(2s, [] { net::SetCancelRequest([] { return true; }); });
  const auto start = Clock.Now();
  EXPECT_EQ(DownloadImage("/pub/noise.zip", Downloaded), EFI_ABORTED);
  EXPECT_LT(Clock.Now() - start, 3s);
  net::SetCancelRequest(nullptr);
}

TEST_F(Connection, ABodyLargerThanItsFileCanBeIsRefusedBeforeItIsAllocated) {
  const auto announcing = [](size_t size) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
  };
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  // It answers so wherever there is no file.
  Network.RawResponse = announcing(net::kMaxIndexSize + 1);
  EXPECT_EQ(FetchNewestImageEntry("/large.idx"), nullptr);
  EXPECT_LT(Pool.PeakBytes(), net::kMaxIndexSize);
  // The client names its own failure.
  EXPECT_THAT(StatusCodes.DebugLines,
              testing::Contains(testing::StartsWith("GET_Idx Status = HTTP Error\n")));

  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  Network.RawResponse = announcing(net::kMaxArchiveSize + 1);
  EXPECT_EQ(DownloadImage("/large.zip", Downloaded), net::kRequestFailed);
  EXPECT_THAT(StatusCodes.DebugLines,
              testing::Contains(testing::HasSubstr("is over the limit of " +
                                                   std::to_string(net::kMaxArchiveSize))));
  EXPECT_LT(Pool.PeakBytes(), net::kMaxArchiveSize);

  // The same bounds hold for a body without a length, which grows as it comes.
  for (const auto framing : {SimulatedNetwork::Body::Chunked, SimulatedNetwork::Body::UntilClose}) {
    Network.RawResponse.reset();
    Network.Framing = framing;
    Network.Files["/large.idx"] = std::string(net::kMaxIndexSize + 1, 'i');
    ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
    EXPECT_EQ(FetchNewestImageEntry("/large.idx"), nullptr);
    EXPECT_LT(Pool.PeakBytes(), 3 * net::kMaxIndexSize);
  }
  Network.Framing = SimulatedNetwork::Body::Length;

  // Both bounds leave room for what a real server sends.
  Network.RawResponse.reset();
  Network.Files["/board.idx"] += std::string(64 << 10, ' ');
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
  EXPECT_EQ(Download(), EFI_SUCCESS);
}

TEST_F(Connection, ABodyIsCutAtItsLengthAndAPathCannotAddToTheRequest) {
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);
  Network.RawResponse =
      "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n" + Network.Files["/board.idx"];
  EXPECT_FALSE(FetchNewestImageEntry("/empty.idx")->Name);
  EXPECT_EQ(DownloadImage("/a\r\nX-Injected: 1", Downloaded), net::kRequestFailed);
  ASSERT_EQ(Network.Requests.size(), 1U);
  // A body in another encoding would be refused, so the server is asked for none.
  EXPECT_NE(Network.Requests[0].find("\r\nAccept-Encoding: identity\r\n"), std::string::npos);
}

TEST_F(Connection, NoLeaseAndNoAddressAreFailures) {
  for (const auto server : {SimulatedNetwork::Dhcp::Silent, SimulatedNetwork::Dhcp::EndsUnbound}) {
    Network.DhcpServer = server;
    EXPECT_EQ(Connect(ConnectionType::Dhcp), NoLink);
  }
  Network.DhcpServer = SimulatedNetwork::Dhcp::Answers;
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);

  // The address of the connection before must not stand in for an unknown name.
  Network.NameServer = [](EFI_IPv4_ADDRESS, std::string query) {
    return query.replace(2, 2, "\x81\x83");
  };
  EXPECT_EQ(Connect(ConnectionType::Dhcp), NoServer);
  Network.NameServer = [](auto...) { return std::nullopt; };
  EXPECT_EQ(Connect(ConnectionType::Dhcp), NoServer);
}

TEST_F(Connection, ASilentNameServerIsReplacedByThePublicResolver) {
  Settings.Fixed = {{{10, 0, 2, 9}}, {{255, 255, 255, 0}}, {{10, 0, 2, 2}}, {{10, 9, 9, 9}}};
  Network.NameServer = [&](EFI_IPv4_ADDRESS server, const std::string& query) {
    return server == Settings.Fixed.NameServer
               ? std::nullopt
               : std::optional{SimulatedNetwork::AnswerWithAddress(query)};
  };
  EXPECT_EQ(Connect(ConnectionType::FixedAddress), Connected);
}

TEST_F(Connection, LogsInAsThePeerAsksAndKeepsThePasswordOutOfTheLog) {
  static std::string log;
  LocateProtocol<EFI_STATUS_CODE_PROTOCOL>()->ReportStatusCode =
      [](auto, auto, auto, auto*, const EFI_STATUS_CODE_DATA* data) {
        log += reinterpret_cast<const DEBUG_TEXT_RECORD*>(data)->Text;
        return EFI_SUCCESS;
      };
  Peer.Name = std::string(40, 'n');
  Peer.Password = "zzzzzzzz" + std::string(32, 'p');
  Login(Peer.Name, Peer.Password);
  for (const auto login : {std::optional{PppProtocol::Pap}, std::optional{PppProtocol::Chap},
                           std::optional<PppProtocol>{}}) {
    Peer.Login = login;
    EXPECT_EQ(Connect(ConnectionType::Pppoe), Connected);
  }
  DisconnectNetwork();
  EXPECT_EQ(Peer.Padts, 3);
  EXPECT_EQ(Peer.Heard(PppProtocol::Ipcp, net::kConfigureRequest).front(),
            "\3\6\0\0\0\0\x81\6\0\0\0\0\x83\6\0\0\0\0"s);

  Peer.Login = PppProtocol::Pap;
  Login("n", Peer.Password);
  Connect(ConnectionType::Pppoe);
  EXPECT_NE(log.find("PAP_FAIL"), std::string::npos);
  EXPECT_EQ(log.find("zzzz"), std::string::npos);
  EXPECT_EQ(log.find("7a 7a"), std::string::npos);
}

TEST_F(Connection, EachPppoeFaultEndsTheAttemptAndARetryWorks) {
  constexpr size_t kMostDiscoveryTags = 1484;
  const std::pair<std::function<void()>, ConnectResult> faults[] = {
      {[&] { Peer.Answers = false; }, NoLink},
      {[&] { Peer.Password = "other"; }, LoginRefused},
      {[&] { Peer.Password = "other", Peer.Login = PppProtocol::Chap; }, LoginRefused},
      {[&] { Peer.HangsUpAtLogin = true; }, NoServer},
      {[&] { Peer.RejectsAddress = true; }, NoServer},
      {[&] { Peer.LcpRequestsToLose = 1000; }, NoServer},
      {[&] { Peer.LcpRequestsToLose = 1; }, Connected},
      {[&] { Peer.AnswersOnlyRepeats = true; }, Connected},
      {[&] { Peer.Login = PppProtocol::Chap, Peer.ChapVerdictsToLose = 1; }, Connected},
      {[&] { Peer.RejectsDnsOptions = true; }, Connected},
      // The PADR's tags: the service name and Host-Uniq take 16 bytes, the cookie 4 more.
      {[&] { Peer.Cookie.assign(kMostDiscoveryTags - 20, 'c'); }, Connected},
      {[&] { Peer.Cookie.assign(kMostDiscoveryTags - 19, 'c'); }, NoLink},
  };
  for (size_t i = 0; i < std::size(faults); ++i) {
    faults[i].first();
    EXPECT_EQ(Connect(ConnectionType::Pppoe), faults[i].second) << "fault " << i;
    if (i == 0) EXPECT_EQ(Peer.Padis, 6);
    std::destroy_at(&Peer);
    std::construct_at(&Peer, Network);
    EXPECT_EQ(Connect(ConnectionType::Pppoe), Connected) << "after fault " << i;
  }
}

TEST_F(Connection, ARetryStartsCleanWhateverTheAttemptBeforeLeftOnTheLine) {
  // A refused login, whose PADT the line then loses: the concentrator keeps the session.
  Peer.Password = "other";
  ASSERT_EQ(Connect(ConnectionType::Pppoe), LoginRefused);
  const uint16_t stale = Peer.Session;
  const std::string padr = Peer.LastPadrTags;
  std::destroy_at(&Peer);
  std::construct_at(&Peer, Network);
  Peer.Session = stale + 1;
  const auto fromStaleSession = [&] {
    const ScopedValue session{Peer.Session, stale};
    Peer.SendPpp(PppProtocol::Lcp, net::kConfigureRequest, 1, "\5\6PEER");
  };
  // The PADS of that attempt comes late, just before the answer to this one.
  Peer.BeforePads = [&] {
    Peer.SendDiscovery(PppoeCode::Pads, stale, padr);
    fromStaleSession();
  };
  ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
  EXPECT_EQ(Peer.EndedSessions, std::vector{stale});

  // Whatever else comes of it is dropped, and ends it again.
  fromStaleSession();
  EXPECT_EQ(Peer.EndedSessions, (std::vector{stale, stale}));
  EXPECT_TRUE(SessionIsActive());
  EXPECT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
}

TEST_F(Connection, OfTwoCardsTheSecondIsTriedAndTheFirstIsLeftAlone) {
  SimulatedNetwork second;
  second.Files = Network.Files;
  Network.DhcpServer = SimulatedNetwork::Dhcp::Silent;
  Settings.Type = ConnectionType::Dhcp;
  ASSERT_EQ(ConnectNetwork(Settings), Connected);
  EXPECT_EQ(Network.ChildCount(), 0U);
  ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
  EXPECT_EQ(second.Requests.size(), 1U);

  // No concentrator answers on the first card.
  Peer.Answers = false;
  SimulatedConcentrator secondPeer{second};
  Settings.Type = ConnectionType::Pppoe;
  ASSERT_EQ(ConnectNetwork(Settings), Connected);
  EXPECT_EQ(Network.ChildCount(), 0U);
  EXPECT_GT(Peer.Padis, 0);
  EXPECT_TRUE(SessionIsActive());
  DisconnectNetwork();
  EXPECT_EQ(second.ChildCount(), 0U);
  EXPECT_FALSE(SessionIsActive());

  // The first refuses the login, and the second has no line: the refusal is what the user can mend.
  Peer.Answers = true;
  Peer.Password = "other";
  secondPeer.Answers = false;
  EXPECT_EQ(ConnectNetwork(Settings), LoginRefused);
  EXPECT_GT(secondPeer.Padis, 0);
}

TEST_F(Connection, AnObjectionToTheLinkRequestIsMetByTheNextRequest) {
  const std::string mru = "\1\4\5\xD4"s;  // 1492, what PPPoE leaves of a frame.
  Peer.NaksLcpMru = true;
  ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
  auto requests = Peer.Heard(PppProtocol::Lcp, net::kConfigureRequest);
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].substr(0, 4), mru);
  EXPECT_EQ(requests[1], "\1\4\5\x78"s + requests[0].substr(4));  // The same magic number.

  std::destroy_at(&Peer);
  std::construct_at(&Peer, Network);
  Peer.RejectsLcpMagic = true;
  ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
  requests = Peer.Heard(PppProtocol::Lcp, net::kConfigureRequest);
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].substr(4, 2), "\5\6");
  EXPECT_EQ(requests[1], mru);
}

TEST_F(Connection, AnOpenLinkAnswersThePeerAndEndsOnlyAtItsWord) {
  std::optional<EFI_IPv4_ADDRESS> nameServer;
  Network.NameServer = [&](EFI_IPv4_ADDRESS server, const std::string& query) {
    nameServer = server;
    return std::optional{SimulatedNetwork::AnswerWithAddress(query)};
  };
  ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
  // The address that the peer gave us, not the one that it asked for itself afterwards.
  EXPECT_EQ(Network.TcpStation, (EFI_IPv4_ADDRESS{{10, 64, 0, 5}}));
  EXPECT_EQ(nameServer, SimulatedConcentrator::kNameServer);

  const std::string magic = Peer.Heard(PppProtocol::Lcp, net::kConfigureRequest).back().substr(6);
  Peer.SendPpp(PppProtocol::Lcp, net::kEchoRequest, 9, "PEERping");
  EXPECT_EQ(Peer.Heard(PppProtocol::Lcp, net::kEchoReply), std::vector{magic + "ping"});
  Peer.SendPpp(PppProtocol{0x8057}, net::kConfigureRequest, 7, "");
  EXPECT_EQ(Peer.Heard(PppProtocol::Lcp, net::kProtocolReject), std::vector{"\x80\x57\1\7\0\4"s});

  Peer.SendDiscovery(PppoeCode::Padt, SimulatedConcentrator::kSessionId + 1, "");
  Peer.SendDiscovery(PppoeCode::Padt, SimulatedConcentrator::kSessionId, "", {2, 2, 2, 2, 2, 2});
  EXPECT_TRUE(SessionIsActive());
  Peer.SendDiscovery(PppoeCode::Padt, SimulatedConcentrator::kSessionId, "");
  EXPECT_FALSE(SessionIsActive());

  ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
  Peer.SendPpp(PppProtocol::Lcp, net::kTerminateRequest, 3, "");
  EXPECT_EQ(Peer.Heard(PppProtocol::Lcp, net::kTerminateAck).size(), 1U);
  EXPECT_FALSE(SessionIsActive());
}

TEST_F(Connection, ATransferEndsWithTheSessionThatThePeerEnds) {
  std::string noise(size_t{64} << 10, '\0');
  std::ranges::generate(noise, std::mt19937{2});
  Network.Files["/pub/noise.zip"] = MakeZip("NOISE.CAP", noise);
  const std::string reason = "Child pppd process terminated\x1B";
  const std::string padtTags = "\2\3"s + std::string{AsText(BytesOf(BigEndian16{30}))} + reason;
  // The concentrator goes, or else only pppd, which first ends the link. Each with the lines that
  // say why, the concentrator's own reason cut to what is plain text.
  const std::pair<std::function<void()>, std::vector<std::string>> endings[] = {
      {[&] { Peer.SendDiscovery(PppoeCode::Padt, Peer.Session, padtTags); },
       {"The link is lost: the concentrator has ended the PPPoE session\n",
        " (Generic-Error: Child pppd process terminated?)\n"}},
      {[&] { Peer.SendPpp(PppProtocol::Lcp, net::kTerminateRequest, 7, ""); },
       {"The link is lost: the peer has ended the PPP link\n"}},
  };
  for (const auto& [ending, logged] : endings) {
    Network.SegmentPause = {};
    ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
    ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
    Network.SegmentSize = 1024;
    Network.SegmentPause = 1s;
    StatusCodes.Clear();
    Clock.After(3s, ending);
    const auto start = Clock.Now();
    EXPECT_EQ(DownloadImage("/pub/noise.zip", Downloaded), EFI_NO_MEDIA);
    EXPECT_LT(Clock.Now() - start, 5s);
    for (const std::string& line : logged)
      EXPECT_THAT(StatusCodes.DebugLines, testing::Contains(line));
    EXPECT_THAT(StatusCodes.DebugLines,
                testing::Not(testing::Contains(testing::HasSubstr("The server is too slow"))));
    EXPECT_THAT(StatusCodes.DebugLines,
                testing::Not(testing::Contains(testing::HasSubstr("The server had ended"))));
    // Until the service lets go, the record keeps the session, so that the card holds what the
    // stack still sends for it.
    const auto* session = LocateProtocol<PPPOE_DATA>();
    EXPECT_FALSE(session->Active);
    EXPECT_EQ(session->ServerAddress, SimulatedConcentrator::kAddress);
    DisconnectNetwork();
    EXPECT_EQ(session->ServerAddress, MacAddress{});
  }
  // The next connection waits as long as it must.
  Network.SegmentPause = {};
  ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
  ASSERT_NE(FetchNewestImageEntry("/board.idx"), nullptr);
  EXPECT_EQ(Download(), EFI_SUCCESS);
}

TEST_F(Connection, AStopEndsTheLinkBeforeTheSessionAndRepeatsWhatALineLoses) {
  // What the concentrator hears as the client stops: T for a Terminate-Request, P for a PADT. From
  // the first PADT on, the line may lose every frame for a while, as in a burst of loss.
  std::string heard;
  std::optional<firmware::Duration> firstPadt;
  firmware::Duration burst{};
  Network.OnFrame = [&, hear = Network.OnFrame](const std::string& frame) {
    const ByteSpan bytes = AsBytes(frame);
    const auto pppoe = ReadAt<PPPOE_HEADER>(bytes, sizeof(ETHERNET_HEADER));
    const auto protocol =
        ReadAt<BigEndian16>(bytes, sizeof(ETHERNET_HEADER) + sizeof(PPPOE_HEADER));
    const auto code = ReadAt<uint8_t>(bytes, sizeof(ETHERNET_HEADER) + sizeof(PPPOE_HEADER) + 2);
    if (pppoe && pppoe->Code == PppoeCode::Padt) {
      heard += 'P';
      firstPadt = firstPadt.value_or(Clock.Now());
    }
    if (protocol == uint16_t{0xC021} && code == net::kTerminateRequest) heard += 'T';
    if (!firstPadt || Clock.Now() - *firstPadt >= burst) hear(frame);
  };
  // Requests that the line loses before one gets through; a peer that has ended the link itself.
  const std::tuple<int, bool, firmware::Duration, std::string> cases[] = {
      {0, false, {}, "TP"},
      {2, false, {}, "TTTP"},
      // Two seconds of requests, then PADTs for a line that loses, spread over the rest of the
      // hang-up.
      {1000, false, {}, "TTTTPPP"},
      {1000, false, 400ms, "TTTTPPP"},
      {0, true, {}, "P"},
  };
  for (const auto& [lost, peerEnded, loss, expected] : cases) {
    ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
    if (peerEnded) Peer.SendPpp(PppProtocol::Lcp, net::kTerminateRequest, 9, "");
    Peer.TerminateRequestsToLose = lost;
    heard.clear();
    firstPadt.reset();
    burst = loss;
    const size_t ended = Peer.EndedSessions.size();
    const auto start = Clock.Now();
    DisconnectNetwork();
    EXPECT_EQ(heard, expected) << lost;
    EXPECT_LT(Clock.Now() - start, 4s) << lost;
    EXPECT_GT(Peer.EndedSessions.size(), ended) << "the concentrator still keeps the session";
    Peer.TerminateRequestsToLose = 0;
  }
  EXPECT_EQ(Peer.EndedSessions.size(), 8U);
}

TEST_F(Connection, AnyFailedAllocationEndsCleanly) {
  ASSERT_EQ(Connect(ConnectionType::Dhcp), Connected);  // Installs the interfaces, which stay.
  ASSERT_EQ(Connect(ConnectionType::Pppoe), Connected);
  DisconnectNetwork();
  for (const auto type : {ConnectionType::Dhcp, ConnectionType::Pppoe}) {
    Settings.Type = type;
    FailEachAllocation([&] {
      const LeakCheck leaks;
      if (ConnectNetwork(Settings) == Connected && FetchNewestImageEntry("/board.idx") &&
          Download() == EFI_SUCCESS) {
        EXPECT_EQ(AsText(Downloaded), Image);
      }
      DisconnectNetwork();
      Downloaded.Clear();
    });
  }
}

}  // namespace
