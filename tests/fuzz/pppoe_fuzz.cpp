// Plays a concentrator that sends arbitrary frames, one after each frame of ours and the rest at
// the end. In the input a frame is a kind (even: discovery), a length and that many bytes.
#include "tests/firmware/machine.h"
#include "tests/support/simulated_network.h"
#include "update/net/pppoe/service.h"

namespace {

bool DeliverNext(ByteReader& script, SimulatedNetwork& network) {
  const uint8_t kind = script.Read<uint8_t>().value_or(0);
  const auto length = script.Read<uint8_t>();
  const auto bytes = length ? script.ReadBytes(*length) : std::nullopt;
  if (!bytes) return false;
  const ETHERNET_HEADER header{SimulatedNetwork::kCardAddress,
                               {2},
                               kind % 2 ? kEtherTypePppoeSession : kEtherTypePppoeDiscovery};
  network.Deliver(std::string{AsText(BytesOf(header))}.append(AsText(*bytes)));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  machine.StatusCodes.Clear();
  machine.Clock.PollTime = std::chrono::milliseconds{400};
  machine.Clock.Patience = firmware::Duration::max();
  static SimulatedNetwork network;
  ByteReader script{{data, size}};
  network.OnFrame = [&](const std::string&) { DeliverNext(script, network); };

  net::PPPOE_SERVICE service{{"name", "password"}};
  EFI_IPv4_ADDRESS address{};
  service.Open(network.Card());
  if (service.Discovery() == EFI_SUCCESS) {
    machine.Clock.After(std::chrono::milliseconds{1}, [&] {
      while (DeliverNext(script, network)) continue;
    });
    service.Session(address, address);
    machine.Clock.Advance(std::chrono::milliseconds{1});
  }
  return 0;
}
