// A popup in which a line of text is typed, openly or masked.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text.h"
#include "platform/uefi/hii.h"
#include "textui/dialogs/popup.h"

// Reports ValueChanged with the whole field for Enter, and Cancelled for Esc, which also takes
// back the edit.
class TM_EDIT_POPUP : public TM_POPUP {
 public:
  // Edits a string or password question, starting empty.
  EFI_STATUS Init(const SETUP_CONTROL& control) override;
  // Edits a text that belongs to no question.
  EFI_STATUS InitWithTitle(WideString title, size_t maxLength);

  // A masked field shows stars and takes only printable ASCII.
  void SetMasked(bool masked) { Masked_ = masked; }
  // After Init. What does not fit is cut off.
  void SetText(std::u16string_view text);

  // Terminated, and valid until the popup is destroyed, which wipes it.
  std::u16string_view Text() const { return UpToTerminator(Text_.view()); }
  size_t MaxLength() const { return Text_.size(); }

  EFI_STATUS Paint() override;
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override;

  // Puts the console's cursor behind the text. Call it after the flush, which hides it.
  void ShowCursor() const;

 protected:
  // The rows and columns in which the text stands.
  virtual CellRect EntryArea() const;
  void PaintText(uint8_t attribute) const;

 private:
  struct TextEnd {
    size_t Column;
    size_t Row;
  };

  // Hands `visit` the text row by row, and returns the cell after it.
  template <typename Visitor>
  TextEnd LayOutText(Visitor visit) const;

  KeyAction ActionOf(const TM_INPUT_EVENT& event) const;
  void TypeKey(const KeyRecord& key);
  void BeginEdit();
  void Confirm();
  void Cancel();

  SecretString Text_;       // MaxLength characters, padded with zeros.
  SecretString SavedText_;  // As it was before the edit, while Editing is set.
  bool Masked_ = false;
};

// Runs an initialised popup until it is answered: true for Enter, false for Esc.
bool RunEditPopup(TM_EDIT_POPUP& popup);
