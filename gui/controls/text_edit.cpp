#include "gui/controls/text_edit.h"

#include <algorithm>

#include "gui/controls/popup_window_host.h"
#include "gui/controls/value_text.h"
#include "gui/text_element.h"
#include "gui/upcalls.h"
#include "platform/scope.h"

namespace {

constexpr char16_t kMaskCharacter = u'*';

}  // namespace

bool CTextEdit::Build() {
  if (!CControl::Build()) return false;
  Text_ = CreateText(InnerView_);
  if (!Text_) return false;
  Text_->VerticalAlign = Alignment::Start;
  ShowFrame(true);
  SetFrameColors(Looks.Border[Look::Normal], Looks.Fill[Look::Normal]);
  return true;
}

CView* CTextEdit::GetChildHostView() const { return Text_->GetView(); }

void CTextEdit::ApplyProperty(const PROPERTY_ITEM& item) {
  if (item.Id == Property::TextAlignment) Text_->VerticalAlign = item.As<Alignment>();
  if (item.Id == Property::TextX) Text_->GetView()->SetX(item.Number());
  if (item.Id == Property::AutoCommit) AutoCommit_ = item.Flag();
}

void CTextEdit::FinishProperties() {
  ApplyFont(*Text_);
  if (Text_->Overflow == TextOverflow::Ellipsis) {
    // Typing goes on at the end, which has to stay in sight; the indent is kept on both sides.
    Text_->Overflow = TextOverflow::ShowEnd;
    Text_->RightInset = 2 * Text_->GetView()->GetX();
  }
  ChangeForeground(*Text_->GetView(), Looks.Text[Look::Normal]);
}

void CTextEdit::OnWidthChanged() {
  CControl::OnWidthChanged();
  FitWidthToInner(*Text_->GetView());
}

void CTextEdit::OnHeightChanged() {
  CControl::OnHeightChanged();
  FitHeightToInner(*Text_->GetView());
}

void CTextEdit::UpdateVisualState() {
  const Look look = CurrentLook();
  ShowLookColors(look == Look::HoverFocused ? Look::Hover : look, *Text_);
  SetFrameColors(Looks.Border[look], Looks.Fill[look]);
  Text_->CaretPosition = UINT16_MAX;
  if (std::exchange(Text_->ShowCaret, Focused_) != Focused_) Text_->GetView()->Invalidate();
}

std::optional<CNumberField> CTextEdit::GetNumberField() const {
  const auto* range = GetAuxData<NumberRange>();
  if (!range || !IsNumberKind(Kind_)) return std::nullopt;
  return CNumberField{Kind_, *range};
}

TextLimits CTextEdit::GetLimits() const {
  if (const auto field = GetNumberField()) return {0, static_cast<uint16_t>(field->MaxLength())};
  const auto* limits = GetAuxData<TextLimits>();
  return limits && (Kind_ == ValueKind::Text || IsPassword()) ? *limits : TextLimits{};
}

void CTextEdit::SetValue(const ControlValue& value) {
  const auto* range = GetAuxData<NumberRange>();
  WideString text = FormatSetupValueText(value, Kind_, range ? range->Base : DisplayBase{});
  const size_t room = GetLimits().Maximum;
  Buffer_ = value && room != 0 ? WideString::Allocate(room) : WideString{};
  SetCommittedText(value ? std::move(text) : WideString{});
}

void CTextEdit::SetCommittedText(WideString text) {
  Committed_ = std::move(text);
  SetEditText(Committed_);
  // A value too long to be edited is still shown whole.
  if (!IsPassword() && Length_ < Committed_.size()) Text_->SetText(Committed_);
}

void CTextEdit::SetEditText(std::u16string_view text) {
  Length_ = std::min(text.size(), Buffer_.size());
  std::fill(std::copy_n(text.begin(), Length_, Buffer_.begin()), Buffer_.end(), 0);
  ShowEditText();
}

void CTextEdit::ShowEditText() {
  if (!IsPassword()) return Text_->SetText(GetEditText());
  WideString masked = WideString::Allocate(Length_);
  std::ranges::fill(masked, kMaskCharacter);
  Text_->SetText(masked);
}

bool CTextEdit::OnKey(KeyAction action) {
  const auto& key = GetUiState().LastKey;
  const char16_t character = key.ScanCode == 0 ? key.UnicodeChar : 0;
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::NextField:
      return CControl::OnKey(action);
    case KeyAction::Enter:
      return Commit();
    case KeyAction::Increase:
    case KeyAction::Decrease:
      return OnPlusOrMinus(action, character);
    case KeyAction::Backspace:
      return Erase(character);
    case KeyAction::Space:
      // A password takes a space as any other character: the prompt at start-up takes it too.
      return Kind_ == ValueKind::Text || IsPassword() ? Type(action, u' ') : false;
    default:
      // Shift+Tab and its kin come with a control character, which is no text.
      return character >= u' ' ? Type(action, character) : CControl::OnKey(action);
  }
}

// The owner may set a new value at every report, so the room left is checked last.
bool CTextEdit::Type(KeyAction action, char16_t character) {
  const bool replaces = AutoCommit_ && !Edited_;
  if (!Buffer_ || (IsFull() && !replaces)) return false;
  Report(ControlEvent::Editing);
  if (const auto field = GetNumberField()) {
    if (!field->Accepts(character)) return true;
    character = ToUpperAscii(character);
  }

  if (replaces) SetEditText({});
  Edited_ = true;
  if (IsPassword()) {
    Report(EventOfKey(action), ControlValue::OfCharacter(character));
    if (character == 0 || character == kRejectedCharacter) return false;
  }
  if (!IsFull()) Buffer_[Length_++] = character;
  ShowEditText();
  return true;
}

bool CTextEdit::Erase(char16_t character) {
  if (Length_ == 0) return false;
  if (!Edited_) Report(ControlEvent::Editing);
  if (Length_ != 0) Buffer_[--Length_] = 0;
  Edited_ = true;
  if (IsPassword()) Report(EventOfKey(KeyAction::Backspace), ControlValue::OfCharacter(character));
  ShowEditText();
  return true;
}

bool CTextEdit::OnPlusOrMinus(KeyAction action, char16_t character) {
  const bool plus = action == KeyAction::Increase;
  if (!plus && AwaitsSign()) {
    SetEditText(u"-");
    return true;
  }
  if (IsNumberKind(Kind_)) {
    StepNumber(plus ? Direction::Forward : Direction::Backward);
    return false;
  }
  if (CommitsOnSignKey()) return CommitWithSignKey(plus);
  // Within an entry they are characters: host names and URLs need them.
  return (character != 0 && Type(action, character)) || IsPassword();
}

// A signed box that has been emptied: '-' begins a number.
bool CTextEdit::AwaitsSign() const {
  return IsSignedKind(Kind_) && Edited_ && Length_ == 0 && Buffer_;
}

// Outside an edit, '+' and '-' commit a text box that commits by itself, as a step of the value.
bool CTextEdit::CommitsOnSignKey() const {
  return Kind_ == ValueKind::Text && AutoCommit_ && !Edited_;
}

// The driver whose question it is learns which key it was from the edit box's input flags.
bool CTextEdit::CommitWithSignKey(bool plus) {
  const ScopedValue flags{gEditBoxInputFlags, plus ? kEditBoxPlusPressed : kEditBoxMinusPressed};
  return Commit();
}

void CTextEdit::StepNumber(Direction way) {
  if (!Buffer_) return;
  Report(ControlEvent::Editing);
  const std::optional<CNumberField> field = GetNumberField();
  if (!field) return;
  const std::optional<uint64_t> stepped = field->Step(Committed_, way);
  SetCommittedText(stepped ? field->Format(*stepped) : WideString::Copy(Committed_));
  if (AutoCommit_) Commit();
}

bool CTextEdit::Commit() {
  // First of all: a popup or a handler takes the focus away, which would commit once more.
  Edited_ = false;
  if (!Buffer_) return false;

  if (const auto field = GetNumberField()) {
    CommitNumber(*field);
  } else if (IsPassword()) {
    GetView()->BubbleKey(KeyAction::Down);
    ReportText(ControlEvent::PasswordEntered);
  } else if (Length_ >= GetLimits().Minimum) {
    ReportText(ControlEvent::Activate);
  } else {
    SetEditText(Committed_);
  }
  HideExternalPopupWindow();
  return true;
}

void CTextEdit::CommitNumber(const CNumberField& field) {
  const std::optional<uint64_t> number = field.Parse(GetEditText());
  if (!number) {
    SetCommittedText(WideString::Copy(Committed_));
    Report(ControlEvent::OutOfRange);
    return;
  }
  if (!GetView()->Interactive) return;
  SetCommittedText(field.Format(*number));
  Report(ControlEvent::Activate, ControlValue::OfNumber(*number));
}

// A copy, since the owner may set a new value while it still reads this one.
void CTextEdit::ReportText(ControlEvent event) {
  const SecretString text = WideString::Copy(GetEditText());
  if (text) Report(event, ControlValue::OfText(text));
}

void CTextEdit::OnClick(const PointerEvent& /*event*/) {
  if (!IsEnabled()) return;
  const std::optional<CNumberField> field = GetNumberField();
  ShowKeyboardForEdit(/*digitsOnly=*/field && !field->Accepts(u'A'));
  UpdateVisualState();
}

void CTextEdit::OnUpElsewhere(const PointerEvent& /*event*/) {
  if (!IsEnabled()) return;
  if (!gPopupWindowHost || !gPopupWindowHost->IsPressed()) HideExternalPopupWindow();
  if (AutoCommit_ && Edited_) Commit();
  UpdateVisualState();
}

void CTextEdit::OnFocusLost() {
  CResponsiveControl::OnFocusLost();
  if (Length_ == 0 && Buffer_) SetEditText(Committed_);
  if (AutoCommit_ && Edited_) Commit();
  HideExternalPopupWindow();
}
