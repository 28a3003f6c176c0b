// Unpacks arbitrary bytes as an archive.
#include "tests/firmware/machine.h"
#include "update/net/unzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static firmware::Machine machine;
  machine.StatusCodes.Clear();
  net::ArchiveMember member;
  net::UnzipRom({data, size}, member);
  if (member.Name.view().find_first_of(u"/\\") != std::u16string_view::npos) {
    firmware::Fault("a member's name holds a folder");
  }
  return 0;
}
