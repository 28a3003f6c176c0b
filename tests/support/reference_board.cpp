#include "tests/support/reference_board.h"

#include <filesystem>
#include <fstream>

#include "board/board.h"
#include "driver/entry.h"

firmware::Bytes ReadBuildProduct(const std::string& path) {
  std::ifstream file{path, std::ios::binary};
  if (!file) firmware::Fault("no " + path + " here: run the program in its build folder");
  firmware::Bytes bytes(std::filesystem::file_size(path));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

ByteSpan BoardVolume() {
  static const firmware::Bytes volume = ReadBuildProduct("volume.fd");
  return volume;
}

firmware::Program DriverProgram() {
  return {.Entry = FoyerEntry,
          .IsDriver = true,
          .HiiResource = ReadBuildProduct("generated/resources/strings.bin")};
}

EFI_STATUS PowerOnBoard(firmware::Machine& machine, ByteSpan volume) {
  machine.Images.Register(board::kFoyerFileGuid, DriverProgram());
  return board::PowerOn(volume);
}
