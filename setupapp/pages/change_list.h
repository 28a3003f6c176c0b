// Finds the settings that differ from what they were when setup was entered.
#pragma once

#include <optional>

#include "engine/questions/storage.h"
#include "engine/tables/records.h"
#include "engine/variables/cache_entry.h"
#include "platform/text.h"

struct ChangeLine {
  WideString Text;
  // The bytes of the setting whose change it names, and what they held before; none for a line
  // of an order.
  std::optional<ControlStorage> Setting = std::nullopt;
  ByteBuffer Before = {};
  // A value that its driver took when it was told of it, and holds.
  bool HeldByDriver = false;
  // Its question's driver acts on the value at the next reset.
  bool NeedsReset = false;
  // Its driver changed stored variables as it took the value.
  bool WrittenWhenTaken = false;
};

// Notes that the user has given the question a value. A driver may take it at once, and the save
// then writes nothing for it, but it is a change all the same.
void NoteEditedSetting(const SETUP_CONTROL& question);
void ForgetEditedSettings();

// One line for each, as "Prompt [old]->[new]"; none twice. Every form set's questions count, and
// each place of the boot order whose option changed, but only what is stored: a value that a driver
// put into its store itself, or that no store keeps beyond this run, is no change. `snapshot` is
// a copy of the variable cache; an entry that it lacks counts from what its store holds now.
// Without memory the list ends early.
Vector<ChangeLine> BuildChangeList(VariableCache& snapshot);

// After the save: the texts of those lines whose change the stores now hold. A driver may take a
// value and keep another.
Vector<WideString> ListStoredChanges(const Vector<ChangeLine>& lines);

// The orders as their stores hold them, read before a save: an order counts from what the save
// wrote only where the save changed it, as the stored and the cached form of one differ.
struct StoredOrders {
  ByteBuffer Boot, Legacy, Driver;
};
StoredOrders ReadStoredOrders();

// After a save: each variable counts from what its store now holds, so that the list names only
// what is still to be saved. `before` are the orders as they were stored before the save.
void CountFromStoredValues(VariableCache& snapshot, const StoredOrders& before);
