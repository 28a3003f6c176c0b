// Downloads from a server that answers with arbitrary bytes.
#include "tests/firmware/machine.h"
#include "tests/support/simulated_network.h"
#include "update/connection.h"
#include "update/net/http_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  machine.StatusCodes.Clear();
  // An announced body is allocated whole, which is right, but slow when it is huge.
  if (net::ParseResponseHeader(AsText({data, size}), size_t{1} << 20) == std::nullopt &&
      net::ParseResponseHeader(AsText({data, size}), SIZE_MAX)) {
    return -1;
  }
  machine.Clock.Patience = firmware::Duration::max();
  static SimulatedNetwork network;
  network.RawResponse = AsText({data, size});
  network.SegmentSize = 1 + size % 50;
  network.ClosesAfterResponse = true;
  network.Requests.clear();

  ByteBuffer image;
  ConnectNetwork({.Type = ConnectionType::Dhcp, .Host = "a.test"});
  DownloadImage("/image.zip", image);
  DisconnectNetwork();
  return 0;
}
