#include "textui/dialogs/text_entry.h"

#include <algorithm>
#include <memory>
#include <span>

#include "engine/hii/strings.h"
#include "platform/event.h"
#include "textui/console.h"
#include "textui/dialogs/edit_popup.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

constexpr size_t kFrameCells = 2;
constexpr size_t kBrackets = 2;
constexpr size_t kLabelGap = 2;
constexpr size_t kFieldMargins = 12;  // All of a row but its label and its text.
constexpr size_t kTitleMargins = 8;

bool IsLetter(char16_t character) {
  const char16_t upper = ToUpperAscii(character);
  return upper >= u'A' && upper <= u'Z';
}

// An edit popup without its window: the label, then the text in brackets.
class EntryField final : public TM_EDIT_POPUP {
 public:
  EFI_STATUS Paint() override {
    const uint8_t attribute = Focused ? kHighlightAttribute : Attribute();
    WriteTextAt(Column - kLabelGap - TextColumns(Title), Row, Title, attribute);
    WriteTextAt(Column, Row, u"[", attribute);
    WriteRepeatedAt(Column + 1, Row, u' ', MaxLength(), attribute);
    WriteTextAt(Column + 1 + MaxLength(), Row, u"]", attribute);
    PaintText(attribute);
    MarkRowsDirty(Row, Row);
    return EFI_SUCCESS;
  }

 private:
  CellRect EntryArea() const override { return {Column + 1, Row, MaxLength(), 1}; }
};

class TextEntryDialog final : public TM_POPUP {
 public:
  TextEntryDialog(std::span<TEXT_ENTRY_ITEM> items, TEXT_ENTRY_VALIDATOR validate)
      : Items_(items), Validate_(validate) {}

  EFI_STATUS Open(EFI_HII_HANDLE strings, EFI_STRING_ID title) {
    if (title != kNoStringId) Title = FetchHiiString(strings, title);
    if (!Title) return EFI_UNSUPPORTED;
    Banded = true;
    UsePopupColors();
    for (const TEXT_ENTRY_ITEM& item : Items_) {
      if (const EFI_STATUS status = AddField(strings, item); EFI_ERROR(status)) return status;
    }
    return FitToFields() ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }

  // False when the user cancelled.
  bool Run() {
    const ScopedInputSource input;
    while (Current_ < Fields_.size()) {
      Paint();
      FlushScreenBuffer();
      Fields_[Current_]->ShowCursor();

      TM_INPUT_EVENT* event = nullptr;
      while (!event || event->Kind != InputKind::Key) event = input->Next();
      if (event->Action() == KeyAction::Escape) return false;
      OnInput(*event);
    }
    return true;
  }

  void StoreTexts() {
    for (size_t i = 0; i < Items_.size(); ++i) {
      CopyText({Items_[i].Text, Items_[i].MaxLength + size_t{1}}, Fields_[i]->Text());
    }
  }

  EFI_STATUS Paint() override {
    const EFI_STATUS status = TM_POPUP::Paint();
    for (size_t i = 0; i < Fields_.size(); ++i) {
      Fields_[i]->MoveTo(Column + FieldOffset_, Row + 1 + i);
      Fields_[i]->Focus(i == Current_);
      Fields_[i]->Paint();
    }
    return status;
  }

  // Enter on the last field moves past it, which ends the dialog.
  EFI_STATUS OnInput(TM_INPUT_EVENT& event) override {
    const size_t last = Fields_.size() - 1;
    switch (event.Action()) {
      case KeyAction::Up:
        if (Current_ > 0) --Current_;
        return EFI_SUCCESS;
      case KeyAction::Down:
      case KeyAction::NextField:
        Current_ = std::min(Current_ + 1, last);
        return EFI_SUCCESS;
      case KeyAction::Home:
        Current_ = 0;
        return EFI_SUCCESS;
      case KeyAction::End:
        Current_ = last;
        return EFI_SUCCESS;
      case KeyAction::Enter:
        ++Current_;
        return EFI_SUCCESS;
      default:
        if (event.Key.UnicodeChar >= u' ' && !Accepts(event.Key.UnicodeChar)) return EFI_SUCCESS;
        return Fields_[Current_]->OnInput(event);
    }
  }

 private:
  EFI_STATUS AddField(EFI_HII_HANDLE strings, const TEXT_ENTRY_ITEM& item) {
    if (!item.Text || item.MaxLength == 0) return EFI_INVALID_PARAMETER;
    auto field = FitLayoutAndMakeUnique<EntryField>();
    if (!field || EFI_ERROR(field->InitWithTitle(FetchHiiString(strings, item.PromptStringId),
                                                 item.MaxLength))) {
      return EFI_OUT_OF_RESOURCES;
    }
    field->SetMasked(item.Masked != 0);
    field->SetText(UpToTerminator(std::span<const char16_t>{item.Text, item.MaxLength}));
    return Fields_.Append(std::move(field)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }

  // False when the dialog would not fit on the screen.
  bool FitToFields() {
    size_t label = 0;
    size_t text = 0;
    for (const auto& field : Fields_) {
      label = std::max(label, TextColumns(field->Title));
      text = std::max(text, field->MaxLength());
    }
    Width = label + text + kFieldMargins;
    FieldOffset_ = label + kFieldMargins / 2;
    if (TextColumns(Title) + kTitleMargins / 2 > Width) {
      Width = TextColumns(Title) + kTitleMargins;
      FieldOffset_ = label + (Width - text - label - kBrackets) / 2;
    }
    Height = Fields_.size() + kFrameCells;
    return Width <= gScreenColumns - kFrameCells && Height <= gScreenRows - kFrameCells;
  }

  bool Accepts(char16_t character) const {
    switch (Items_[Current_].Filter) {
      case TextFilter::Digits:
        return IsDigit(character);
      case TextFilter::Letters:
        return IsLetter(character);
      case TextFilter::LettersAndDigits:
        return IsLetter(character) || IsDigit(character);
      case TextFilter::Validated:
        return !Validate_ || Validate_(static_cast<uint16_t>(Current_), character,
                                       Fields_[Current_]->Text().data()) != 0;
      default:
        return true;
    }
  }

  std::span<TEXT_ENTRY_ITEM> Items_;
  TEXT_ENTRY_VALIDATOR Validate_;
  Vector<std::unique_ptr<EntryField>> Fields_;
  size_t FieldOffset_ = 0;  // From the dialog's left edge to the opening brackets.
  size_t Current_ = 0;
};

}  // namespace

EFI_STATUS ShowTextEntryDialog(EFI_HII_HANDLE strings, EFI_STRING_ID title, TEXT_ENTRY_ITEM* items,
                               uint16_t itemCount, TEXT_ENTRY_VALIDATOR validate) {
  if (!strings) return EFI_UNSUPPORTED;
  if (!items || itemCount == 0) return EFI_INVALID_PARAMETER;

  // The caller may be a notification, and events can be waited for only at this level.
  const ScopedTpl waitable{TPL_APPLICATION};
  const ScopedCursorVisibility cursor;
  auto dialog = FitLayoutAndMake<TextEntryDialog>(std::span{items, itemCount}, validate);
  if (const EFI_STATUS status = dialog.Open(strings, title); EFI_ERROR(status)) return status;
  if (!dialog.Run()) return EFI_ABORTED;
  dialog.StoreTexts();
  return EFI_SUCCESS;
}
