// What the graphical framework needs from the engine and from the setup application.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/keys.h"
#include "platform/text.h"
#include "platform/vector.h"

// ---- Defined in driver/, over the engine. ----

KeyAction MapGuiKey(const KeyRecord& key);

// Takes in the form sets that other drivers added, removed or changed, unless that has to wait.
void ServeFormSetChanges();

// Empty when there is no such file.
ByteBuffer LoadFileByPath(std::string_view path);

// One of the few English words and formats that controls show by themselves, in the user's
// language.
WideString TranslateWord(std::u16string_view word);

// A control was given a value of another type than it shows: a binding error, for the debug log.
void ReportValueMismatch(std::string_view held, std::string_view wanted);

// ---- Defined by the setup application. ----

// Shows the pages again, as gPageReloadRequest asks.
void ReloadPages();

// Whether the on-screen keyboard claims the pointer at this position. Asked only while
// gPopupWindowHost exists.
bool PopupWindowHitTest(int32_t x, int32_t y);

// Opens the on-screen keyboard for an edit box, if the machine has one.
void ShowKeyboardForEdit(bool digitsOnly);
// Hides it again, unless the user opened it.
void HideExternalPopupWindow();
