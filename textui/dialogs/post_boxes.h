// The message, information and progress boxes behind the POST services, which pass plain texts.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/protocols/post_services.h"
#include "textui/dialogs/message_box.h"

// A box without buttons that stays up until its timer closes it or the next one takes its place.
class TIMED_MESSAGE_BOX {
 public:
  // Closes the box now, before another is made in its place.
  void Close();
  // Keeps a painted box up for `seconds`, or for good with 0. The timer closes itself when it
  // fires; a caller that closes it before, through `closeEvent`, keeps the box up.
  EFI_STATUS Keep(std::unique_ptr<TM_MESSAGE_BOX> box, uint64_t seconds, EFI_EVENT* closeEvent);

 private:
  static void CloseOnTimer(EFI_EVENT timer, void* context);

  std::unique_ptr<TM_MESSAGE_BOX> Box_;
  EFI_EVENT Timer_ = nullptr;  // The one timer that may close the box.
};

// The arguments are those of the POST services. Every out-pointer is optional, except `box`.

EFI_STATUS ShowTitledMessageBox(const char16_t* title, const char16_t* message, MessageBoxType type,
                                uint8_t* result);

EFI_STATUS ShowMessageBoxEx(const char16_t* title, const char16_t* message, const char16_t* legend,
                            uint32_t style, MessageBoxType type, const EFI_STRING_ID* buttons,
                            uint16_t buttonCount, const POST_KEY* keys, uint16_t keyCount,
                            uint8_t* result, POST_KEY* key);

// The timer closes itself when it fires. A caller that closes it before keeps the box up.
EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* message, uint64_t seconds,
                       EFI_EVENT* closeEvent);

EFI_STATUS ShowProgressMessageBox(ProgressBoxAction action, const char16_t* title,
                                  const char16_t* message, const char16_t* legend, uint64_t percent,
                                  void** box, POST_KEY* key);
