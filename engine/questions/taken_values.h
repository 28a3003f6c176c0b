// The values of the user's edits that drivers took when they were told of them. Some drivers act on
// a change at once (a TPM request, say, is recorded for the next boot), so an edit that is thrown
// away has to be taken back from them too, through the same callbacks.
#pragma once

#include "engine/tables/records.h"
#include "engine/variables/cache_entry.h"

// Called once the control's driver has accepted the value that the cache now holds.
// `wroteVariables` when the driver changed stored variables as it heard of the value.
void NoteValueTakenByDriver(const SETUP_CONTROL& control, bool wroteVariables = false);

struct HeldValue {
  const SETUP_CONTROL* Control;
  ByteSpan Value;  // Until the next callback.
  // The driver changed stored variables as it took this value or an earlier one of the question.
  bool WroteVariables = false;
};

// What the drivers took and hold now, whether or not the cache still holds it.
Vector<HeldValue> ListValuesHeldByDrivers();

// After a save that stored every variable: what the drivers took is what the stores hold.
void ForgetValuesTakenByDrivers();

// Offers each driver the cached value in place of the one that it took, where the two differ. A
// driver that refuses keeps its value, and so does the cache, so that the screen shows what the
// driver holds; the user is told which settings these are. The cache must hold what the stores
// hold, as after a discard.
void GiveBackValuesTakenByDrivers();

// The same for leaving setup with edits that were neither saved nor discarded. False, and logged,
// when the stored values could not be read: the drivers keep what they took, and it stays listed.
bool GiveBackUnsavedValuesTakenByDrivers();

// While it lives a loader may start, and no driver holds an edit that was not saved: each that
// took one holds what a discard would give it back, while the cache keeps the edits. At its end the
// drivers hear of the edits again, so that after a loader that returns they hold what the screen
// shows. A save empties the list of what was taken, and this then does nothing.
class [[nodiscard]] UnsavedValuesWithheld {
 public:
  UnsavedValuesWithheld();
  UnsavedValuesWithheld(const UnsavedValuesWithheld&) = delete;
  UnsavedValuesWithheld& operator=(const UnsavedValuesWithheld&) = delete;
  ~UnsavedValuesWithheld();

  // False when a driver may still hold an edit that was not saved, as the stored values could not
  // be read to give back in its place. Nothing may start then.
  bool Succeeded() const { return !Failed_; }

 private:
  VariableCache Edits_;
  bool Withheld_ = false;
  bool Failed_ = false;
};
