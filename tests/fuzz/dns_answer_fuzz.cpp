// Reads an arbitrary datagram as the answer to a DNS query.
#include "tests/firmware/machine.h"
#include "update/net/dns_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  machine.StatusCodes.Clear();
  net::ParseDnsAnswer(*net::BuildDnsQuery(0x1234, "a.test"), {data, size});
  return 0;
}
