// The update index: the server's list of the images published for a board.
#pragma once

#include <string_view>

#include "platform/text.h"

struct UPDATE_INDEX_ENTRY {
  WideString Name;  // Null, as is ROMPath, when the entry has no usable path.
  uint64_t Version = 0;
  uint16_t Year = 0;  // Less 2000.
  uint8_t Month = 0;
  uint8_t Day = 0;
  WideString ROMPath;  // The folder on the server, without its last separator.
};

struct UpdateIndex {
  // The entry with a path and the highest version, the later of two equal ones. Without such an
  // entry it has no path and a version older than any firmware.
  const UPDATE_INDEX_ENTRY& Summary() const;

  Vector<UPDATE_INDEX_ENTRY> Entries;
};

// Reads up to 20 entries; a missing tag ends the list.
UpdateIndex AnalyzeIdx(std::string_view text);
