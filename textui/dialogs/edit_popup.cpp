#include "textui/dialogs/edit_popup.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/storage.h"
#include "textui/console.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

constexpr char16_t kMaskCharacter = u'*';
constexpr size_t kFrameCells = 2;
constexpr size_t kTextMargins = 4;
constexpr size_t kScreenMargins = 10;

// A typed character is never silent here: it goes into the text.
bool IsSilentInEntry(const KeyRecord& key) {
  const bool typesText = key.UnicodeChar != CHAR_NULL && key.UnicodeChar != CHAR_CARRIAGE_RETURN;
  return !typesText && IsSilentKey(key);
}

// The rows that a text takes with the cursor behind it.
size_t EntryRows(size_t maxLength, size_t popupWidth) {
  return maxLength / (popupWidth - kFrameCells) + 1;
}

}  // namespace

EFI_STATUS TM_EDIT_POPUP::Init(const SETUP_CONTROL& control) {
  if (const EFI_STATUS status = TM_POPUP::Init(control); EFI_ERROR(status)) return status;
  TakeTitleFromPrompt();
  return InitWithTitle(std::move(Title), GetQuestionMaximum(control.Question));
}

EFI_STATUS TM_EDIT_POPUP::InitWithTitle(WideString title, size_t maxLength) {
  Text_ = WideString::Allocate(maxLength);
  SavedText_ = WideString::Allocate(maxLength);
  if (!Text_ || !SavedText_) return EFI_OUT_OF_RESOURCES;

  Title = std::move(title);
  UsePopupColors();
  Width = std::min(std::max(TextColumns(Title), maxLength) + kTextMargins,
                   gScreenColumns - kScreenMargins);
  WrappedTitleRows_ = std::max<size_t>(CountWrappedLines(Title, Width - kTextMargins + 1), 1);
  Height = WrappedTitleRows_ + EntryRows(maxLength, Width) + 1;
  return EFI_SUCCESS;
}

void TM_EDIT_POPUP::SetText(std::u16string_view text) {
  std::ranges::fill(Text_, CHAR_NULL);
  text.copy(Text_.data(), MaxLength());
}

CellRect TM_EDIT_POPUP::EntryArea() const {
  const size_t rows = std::min(EntryRows(MaxLength(), Width), Height - kFrameCells);
  return {Column + 1, Row + Height - 1 - rows, Width - kFrameCells, rows};
}

template <typename Visitor>
TM_EDIT_POPUP::TextEnd TM_EDIT_POPUP::LayOutText(Visitor visit) const {
  const CellRect area = EntryArea();
  std::u16string_view rest = Text();
  for (size_t row = area.Row;; ++row) {
    const std::u16string_view line =
        Masked_ ? rest.substr(0, area.Width) : CutToColumns(rest, area.Width);
    const size_t columns = Masked_ ? line.size() : TextColumns(line);
    visit(area.Column, row, line);
    rest.remove_prefix(line.size());
    const bool lastRow = row + 1 >= area.Row + area.Height;
    if (lastRow || (rest.empty() && columns < area.Width)) return {area.Column + columns, row};
  }
}

void TM_EDIT_POPUP::PaintText(uint8_t attribute) const {
  LayOutText([&](size_t column, size_t row, std::u16string_view line) {
    if (Masked_) {
      WriteRepeatedAt(column, row, kMaskCharacter, line.size(), attribute);
    } else {
      WriteTextAt(column, row, line, attribute);
    }
  });
}

void TM_EDIT_POPUP::ShowCursor() const {
  const TextEnd end = LayOutText([](size_t, size_t, std::u16string_view) {});
  PlaceConsoleCursor(end.Column, end.Row, Text().size() < MaxLength());
}

EFI_STATUS TM_EDIT_POPUP::Paint() {
  if (!Text_) return EFI_NOT_FOUND;
  const EFI_STATUS status = TM_POPUP::Paint();
  PaintText(Attribute());
  return status;
}

KeyAction TM_EDIT_POPUP::ActionOf(const TM_INPUT_EVENT& event) const {
  const KeyAction action = event.Action();
  const bool pressedOutside = event.Kind == InputKind::Pointer &&
                              (action == KeyAction::PointerPress || action == KeyAction::Enter) &&
                              !Area().Contains(event.Pointer.Column, event.Pointer.Row);
  return pressedOutside ? KeyAction::Escape : action;
}

EFI_STATUS TM_EDIT_POPUP::OnInput(TM_INPUT_EVENT& event) {
  if (event.Kind != InputKind::Key && event.Kind != InputKind::Pointer) return EFI_UNSUPPORTED;
  switch (ActionOf(event)) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::NextField:
      break;
    case KeyAction::Enter:
      Confirm();
      return EFI_SUCCESS;
    case KeyAction::Escape:
      Cancel();
      return EFI_SUCCESS;
    case KeyAction::Backspace:
      if (Text().empty()) break;
      BeginEdit();
      Text_[Text().size() - 1] = CHAR_NULL;
      break;
    default:
      if (event.Kind == InputKind::Key) TypeKey(event.Key);
  }
  Paint();
  return EFI_SUCCESS;
}

void TM_EDIT_POPUP::TypeKey(const KeyRecord& key) {
  if (IsSilentInEntry(key)) return;
  const char16_t character = key.UnicodeChar;
  const bool allowed = Masked_ ? IsPrintableAscii(character) : character >= u' ';
  if (!allowed || Text().size() == MaxLength()) {
    RunHook(HOOK_KEY_REJECTED);
    return;
  }
  BeginEdit();
  Text_[Text().size()] = character;
}

void TM_EDIT_POPUP::BeginEdit() {
  if (!Editing) std::ranges::copy(Text_, SavedText_.begin());
  Editing = true;
}

// The owner may destroy the popup when it is told, so telling it comes last.
void TM_EDIT_POPUP::Confirm() {
  Editing = false;
  const ControlStorage storage =
      GetControlStorage(Control).value_or(ControlStorage{kNoVariable, 0, 0});
  Report({.Kind = ControlEventKind::ValueChanged,
          .VariableIndex = storage.Variable,
          .Offset = static_cast<uint16_t>(storage.Offset),
          .Value = AsBytes(Text_)});
}

void TM_EDIT_POPUP::Cancel() {
  if (Editing) std::ranges::copy(SavedText_, Text_.begin());
  Editing = false;
  Paint();
  Report({.Kind = ControlEventKind::Cancelled});
}

bool RunEditPopup(TM_EDIT_POPUP& popup) {
  const ScopedCursorVisibility cursor;
  const ScopedInputSource input;
  DialogOutcome outcome;
  popup.BindCallback(&outcome);
  for (bool changed = true; !outcome.Ended;) {
    if (changed) {
      popup.Paint();
      FlushScreenBuffer();
      popup.ShowCursor();
    }
    TM_INPUT_EVENT* const event = input->Next();
    changed = event && !EFI_ERROR(popup.OnInput(*event));
  }
  popup.BindCallback(nullptr);
  return !outcome.Cancelled;
}
