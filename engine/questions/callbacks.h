// Calls into the driver that owns a question. The action that a driver requests in return is passed
// to ProcessActionRequest, after the value has been stored.
#pragma once

#include "engine/tables/records.h"

enum class CallbackRequest : uint8_t {
  Change,  // CHANGING, which the driver may refuse, and then CHANGED.
  Retrieve,
  FormOpen,
  FormClose,
  StandardDefault,
  ManufacturingDefault,
};

// Call this before an interactive control's new value goes into the cache. The next callback then
// finds the old value in the cache and the new one in its argument, and a refusal keeps the old.
// Null forgets the value.
void SaveOldValueForCallback(const SETUP_CONTROL* control);
// The same with a value that the cache no longer holds.
void SaveOldValueForCallback(const SETUP_CONTROL& control, ByteSpan value);

// The clear text that the next callback of an interactive password is to get. Null forgets it.
void SetPendingCallbackText(const SETUP_CONTROL* control, std::u16string_view text = {});

// Offers the cached value to the driver, and stores what the driver makes of it.
EFI_STATUS InvokeQuestionCallback(const SETUP_CONTROL& control, CallbackRequest request);

// The same for every interactive control of every page.
void SendCallbackToAllQuestions(CallbackRequest request);

// Sends CHANGING with the control's prompt as the value, which asks for the text to be updated.
EFI_STATUS CallQuestionIdCallback(const SETUP_CONTROL& control);

// Sends CHANGED with a 64-bit value. A requested action is ignored.
EFI_STATUS SendChangedCallback(EFI_HII_HANDLE handle, uint16_t questionId, uint64_t value);

// Routes the configuration string of an action, if it has one.
EFI_STATUS RouteActionConfig(const SETUP_CONTROL& control);
