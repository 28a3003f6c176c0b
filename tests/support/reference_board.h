// The reference board and the driver on the in-process UEFI, for tests, fuzz targets and
// benchmarks.
#pragma once

#include "tests/firmware/machine.h"

// A file of the build folder, which is where programs run.
firmware::Bytes ReadBuildProduct(const std::string& path);

// The firmware volume that the build has made for the board.
ByteSpan BoardVolume();

// The driver's entry point and its strings, which stand in for its image.
firmware::Program DriverProgram();

// Runs board::PowerOn: installs the board's services and has the driver dispatched from `volume`.
EFI_STATUS PowerOnBoard(firmware::Machine& machine, ByteSpan volume = BoardVolume());
