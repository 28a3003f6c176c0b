// The graphical message box: a title, a text, and one or two buttons.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/confirmation.h"
#include "platform/protocols/post_services.h"
#include "setupapp/model/node.h"

// Null unless it is open.
inline constinit NodeRef gConfirmPopup;

// Opens the popup and returns at once. A button closes it, shows the return page, and then runs its
// action, which may be null; Esc runs neither.
using ConfirmAction = void (*)();
void AskConfirmation(const Confirmation& message, ConfirmAction onOk,
                     ConfirmAction onCancel = nullptr);
// The same with Ok alone.
void ShowNotice(const Confirmation& message, ConfirmAction onOk = nullptr);

// These wait for the answer: true for Ok or Yes. The buttons are Ok, Yes and No, or else Ok and
// Cancel.
bool ShowConfirmPopup(std::u16string_view title, std::u16string_view text, MessageBoxType buttons);
bool ShowMessageWithTitleId(Str title, std::u16string_view text,
                            MessageBoxType buttons = MessageBoxType::Ok);
bool ShowMessageByIds(Str title, Str text, MessageBoxType buttons = MessageBoxType::Ok);
// The same with Ok alone, for news that may come while another message is open: that one stays.
void ShowMessageOnTop(Str title, std::u16string_view text);

// Stands in for ShowPostMessageBox of the POST services.
EFI_STATUS ShowMessageBoxText(const char16_t* title, const char16_t* text, MessageBoxType buttons,
                              uint8_t* answer);
