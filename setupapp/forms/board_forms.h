// The forms of the board's own form set that the setup application knows by their ids.
#pragma once

#include <cstdint>

#include "engine/tables/tables.h"

enum class BoardForm : uint16_t {
  Top = 10001,  // only lists the tabs
  Favourites = 10003,
  Main = 10004,
  State = 10005,  // never shown
  Tuning = 10009,
  Advanced = 10010,
  Monitor = 10013,
  Boot = 10015,
  Sata = 10037,
  Report = 10082,  // texts alone, set closely
  Compatibility = 10089,
  MemoryTiming = 10409,
};

// Null when the board's forms are not among those of this run.
inline SETUP_PAGE* FindFormById(BoardForm form) {
  return FindPageByFormSetAndFormId(kMainFormSetGuid, static_cast<uint16_t>(form));
}

// False for a null page, and for a form of that id in another form set.
inline bool IsBoardForm(const SETUP_PAGE* page, BoardForm form) {
  return page && page->FormId == static_cast<uint16_t>(form) &&
         GetPageFormSet(*page).Guid == kMainFormSetGuid;
}
