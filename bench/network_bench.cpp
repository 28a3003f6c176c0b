// Inflating beside zlib, and how a download's time grows with its size.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

#include "tests/firmware/machine.h"
#include "tests/support/simulated_network.h"
#include "update/connection.h"
#include "update/net/inflate.h"

namespace {

// Machine code and tables, much like a firmware image.
std::string SampleImage() {
  std::ostringstream image;
  image << std::ifstream{"/proc/self/exe", std::ios::binary}.rdbuf();
  return image.str();
}

void Inflate(benchmark::State& state) {
  std::string image = SampleImage();
  const std::string packed = Deflate(image);
  for (auto _ : state) benchmark::DoNotOptimize(net::puff(AsMutableBytes(image), AsBytes(packed)));
}
BENCHMARK(Inflate);

void InflateWithZlib(benchmark::State& state) {
  std::string image = SampleImage();
  std::string packed = Deflate(image);
  for (auto _ : state) {
    z_stream stream{.next_in = AsMutableBytes(packed).data(),
                    .avail_in = static_cast<uInt>(packed.size()),
                    .next_out = AsMutableBytes(image).data(),
                    .avail_out = static_cast<uInt>(image.size())};
    inflateInit2(&stream, -MAX_WBITS);
    inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
  }
}
BENCHMARK(InflateWithZlib);

void Download(benchmark::State& state) {
  static firmware::Machine machine;
  static SimulatedNetwork network;
  machine.Clock.Patience = firmware::Duration::max();
  const std::string packable = SampleImage().substr(0, 1 << 16);
  std::string image;
  while (image.size() < static_cast<size_t>(state.range(0)) << 20) image += packable;
  network.Files["/image.zip"] = MakeZip("image", image);
  ConnectNetwork({.Type = ConnectionType::Dhcp, .Host = "a.test"});
  for (auto _ : state) {
    ByteBuffer received;
    if (DownloadImage("/image.zip", received) != EFI_SUCCESS) state.SkipWithError("no download");
  }
  DisconnectNetwork();
}
BENCHMARK(Download)->Arg(2)->Arg(16);

}  // namespace
