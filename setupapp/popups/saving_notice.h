// The card that says that the settings are being saved, on screen for as long as the stores are
// written. The screen stands still meanwhile: the firmware runs no event of ours inside a write.
#pragma once

#include "post/upcalls.h"

// Holds the card up for the writes of a scope, over a save's own if they nest.
class [[nodiscard]] SavingNotice {
 public:
  SavingNotice() { BeginSaveWrites(); }
  SavingNotice(const SavingNotice&) = delete;
  SavingNotice& operator=(const SavingNotice&) = delete;
  ~SavingNotice() { EndSaveWrites(); }
};
