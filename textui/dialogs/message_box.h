// A popup with a message, and under it a row of buttons or a progress bar.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "platform/protocols/post_services.h"
#include "platform/typed_keys.h"
#include "textui/dialogs/multiline_text.h"
#include "textui/dialogs/popup.h"

enum class Str : uint16_t;

struct MESSAGE_BOX_DATA {
  EFI_STRING_ID TitleStringId = 0;  // 0 for none.
  EFI_STRING_ID MessageStringId = 0;
  EFI_HII_HANDLE HiiHandle = nullptr;  // Null for the driver's own strings.

  static constexpr MESSAGE_BOX_DATA Of(Str title, Str message) {
    return {static_cast<EFI_STRING_ID>(title), static_cast<EFI_STRING_ID>(message)};
  }
};

// Reports Chosen with the button's index; Esc counts as the second button.
class TM_MESSAGE_BOX : public TM_POPUP {
 public:
  ~TM_MESSAGE_BOX() override;

  // Sizes the box for its message. Set Style, Footer and ButtonIds first.
  EFI_STATUS Open(const MESSAGE_BOX_DATA& data, MessageBoxType type);

  // Flushes as well.
  EFI_STATUS Paint() override;
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;

  // Grows the box as needed after its message's string was rewritten.
  EFI_STATUS FitToMessage();

  MessageBoxStyle Style = MessageBoxStyle::Normal;
  std::span<const EFI_STRING_ID> ButtonIds;  // The labels of a ButtonList, from the own strings.
  uint64_t Percent = 0;

 private:
  MessageBoxType Buttons() const { return ButtonsOf(Type_); }
  bool HasButtonRow() const { return Type_ != MessageBoxType::NoButtons; }
  size_t ButtonCount() const;
  WideString ButtonLabel(size_t index) const;
  size_t LeastWidthForButtons() const;
  uint8_t ButtonAttribute(size_t index) const;
  void PaintButtonRow() const;
  void PaintButtonPair() const;
  void PaintButtonList() const;
  void PaintProgressBar() const;

  MESSAGE_BOX_DATA Data_;
  MessageBoxType Type_ = MessageBoxType::NoButtons;
  TM_MULTILINE_TEXT Message_;
  uint8_t Selected_ = 0;
  std::unique_ptr<TEXT_SCREEN_IMAGE> SavedScreen_;
};

// Runs an opened box until it is answered, or until `endsBox` is true for a key. Returns the answer
// or kMessageBoxNoResult.
template <typename KeyTest>
uint8_t RunMessageBoxUntil(TM_MESSAGE_BOX& box, KeyTest endsBox) {
  DiscardTypedKeys();
  const ScopedInputSource input;
  DialogOutcome outcome;
  box.BindCallback(&outcome);
  // A pass without input has nothing new to show, and the text would be fetched and wrapped again.
  for (bool changed = true; !outcome.Ended;) {
    if (std::exchange(changed, false)) box.Paint();
    TM_INPUT_EVENT* const event = input->Next();
    if (!event) continue;
    changed = true;
    box.OnInput(*event);
    if (event->Kind == InputKind::Key && endsBox(event->Key)) break;
  }
  box.BindCallback(nullptr);
  return outcome.Ended ? static_cast<uint8_t>(outcome.Index) : kMessageBoxNoResult;
}

// Runs an opened box until it is answered, and returns the answer.
uint8_t RunMessageBoxLoop(TM_MESSAGE_BOX& box);

// Shows a box until it is answered. kMessageBoxNoResult when it could not be shown.
uint8_t RunMessageBox(const MESSAGE_BOX_DATA& data, MessageBoxType type);
