// A block of static text, wrapped and aligned.
#pragma once

#include "platform/protocols/post_services.h"
#include "textui/control.h"

class TM_MULTILINE_TEXT : public TM_CONTROL {
 public:
  // Shows the text of a subtitle, a form or a form set, as far as its conditions allow.
  EFI_STATUS Init(const SETUP_CONTROL& control) override;
  // Shows a string that belongs to no control. It is fetched anew for every paint.
  void SetString(EFI_HII_HANDLE strings, EFI_STRING_ID id);

  EFI_STATUS SetAlignment(TextAlignment alignment);

  // Shows at most Height lines. In the help frame the keys 'k' and 'm' scroll the rest into view.
  EFI_STATUS Paint() override;
  // Succeeds for the tick at which a periodic refresh is due.
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;
  std::optional<size_t> MeasureHeight(const FRAME_LAYOUT* frame) override;

 private:
  EFI_STATUS OnTick();

  EFI_HII_HANDLE Strings_ = nullptr;
  EFI_STRING_ID StringId_ = 0;
  bool HasControl_ = false;
  TextAlignment Alignment_ = TextAlignment::Left;
  size_t ScrollOffset_ = 0;
  uint8_t RefreshCountdown_ = 0;
};
