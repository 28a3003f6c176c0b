// Which disk is on which of the board's labelled connectors.
#pragma once

#include <array>
#include <cstddef>

#include "platform/text.h"

// Four SATA ports and the M.2 socket.
inline constexpr size_t kStoragePortCount = 5;
using StoragePortTable = std::array<WideString, kStoragePortCount>;

// For each its label, and the disk's model and size or "N/A".
StoragePortTable BuildStoragePortTable();
