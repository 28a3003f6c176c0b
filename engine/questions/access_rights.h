// What the access level of this boot lets the user change. The board's forms name the rights, by
// the questions and exit items that they show grey or hide under the user password. They hold
// whatever the path by which a change comes: a question, a hot key, a button of a page, a profile
// or another driver; and also in a run for a program's own forms, which show none of the board's.
// Other drivers' forms know nothing of the levels: under the user password they are only read.
#pragma once

#include <cstdint>

#include "engine/tables/records.h"
#include "platform/bytes.h"
#include "platform/uefi/base.h"

// The codes by which the rows of the board's forms name the exit actions.
enum class ExitAction : uint16_t {
  SaveAndExit = 1,
  ExitWithoutSaving = 2,
  SaveSetupValues = 3,
  LoadPreviousValues = 4,
  LoadOptimizedDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  ReviewAndReset = 9,
  ResetWithoutSaving = 10,
  OpenFlashUtility = 0x27,
};

// False under the user password when the item that names the action is grey or hidden. Where no
// item of the pages shown names it, the user keeps only the actions that save, throw away or
// leave, which change nothing but what the user did.
bool MayRunExitAction(ExitAction action);

// False under the user password when a byte of `bytes`, which lie in the variable cache, is one
// that no question open to the user edits: the right of a control that changes settings beside the
// forms, such as a page of the board's own. Bytes outside the cache are nobody's to change then.
bool MayChangeCachedBytes(ByteSpan bytes);

// The same for the bytes where `value` differs from `pending`, which it is to replace.
bool MayWriteCachedBytes(ByteSpan pending, ByteSpan value);

// False under the user password for a form of another driver than the board.
bool MayChangeForm(const SETUP_PAGE& page);

// False under the user password for a control of such a form, unless it only shows a text or leads
// to another form. It then shows grey, as a restricted question does, and nothing that it would do
// reaches its driver: no change, no default, no action, no configuration.
bool MayUseControl(const SETUP_CONTROL& control);

// False under the user password for the store of such a form, which a save then leaves alone.
bool MayStoreVariable(uint32_t index);

// False under the user password unless an item of the pages shown that starts a program from a
// drive, such as a shell, is open to the user. Such a program can rewrite every setting.
bool MayLaunchPrograms();

// Under the user password, puts back in the variable cache every byte of the board's variables
// that no question open to the user edits, and all of other drivers' stores, so that a save writes
// only what the user may change.
// EFI_OUT_OF_RESOURCES, with the cache as it was, when it cannot tell which bytes those are.
EFI_STATUS HoldAccessRights();
