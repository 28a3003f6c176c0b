#include "textui/dialogs/message_box.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/state.h"
#include "engine/upcalls.h"
#include "platform/format.h"
#include "resources/strings.h"
#include "textui/console.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

constexpr size_t kWidestBox = 45;
constexpr size_t kFrameCells = 2;
constexpr size_t kTextMargins = 4;  // The frame and a blank cell, on both sides.
constexpr size_t kFooterMargins = 8;
constexpr size_t kButtonRows = 2;  // The separator and the buttons.
constexpr size_t kWidestPairLabel = 10;
constexpr size_t kPairParts = 3;   // A pair of buttons stands at the thirds of the box,
constexpr size_t kPairLeadIn = 2;  // less this much.
constexpr uint64_t kFullPercent = 100;

uint8_t AttributeOf(MessageBoxStyle style) {
  switch (style) {
    case MessageBoxStyle::Light:
      return EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;
    case MessageBoxStyle::Success:
      return EFI_WHITE | EFI_BACKGROUND_GREEN;
    case MessageBoxStyle::Warning:
    case MessageBoxStyle::Error:
      return EFI_WHITE | EFI_BACKGROUND_RED;
    case MessageBoxStyle::Pale:
    case MessageBoxStyle::PaleAlternate:
      return EFI_WHITE | EFI_BACKGROUND_LIGHTGRAY;
    default:
      return EFI_WHITE | EFI_BACKGROUND_BLUE;
  }
}

// The bar advances evenly, by a whole number of percent for each block; the cells that this leaves
// over fill at the very end.
size_t ProgressBlocks(uint64_t percent, size_t cells) {
  if (percent == kFullPercent) return cells;
  size_t steps = cells;
  while (kFullPercent % steps > 2) --steps;
  return std::min<size_t>(percent / (kFullPercent / steps), cells);
}

}  // namespace

TM_MESSAGE_BOX::~TM_MESSAGE_BOX() {
  Uncover();
  RestoreScreenBuffer(std::move(SavedScreen_));
}

EFI_STATUS TM_MESSAGE_BOX::Open(const MESSAGE_BOX_DATA& data, MessageBoxType type) {
  Data_ = data;
  if (!Data_.HiiHandle) Data_.HiiHandle = gModuleHiiHandle;
  Type_ = type;
  if (ButtonCount() == 0) return EFI_INVALID_PARAMETER;

  SetColors(AttributeOf(Style) & kForegroundMask, AttributeOf(Style) & kBackgroundMask);
  if (Data_.TitleStringId != 0) Title = FetchHiiString(Data_.HiiHandle, Data_.TitleStringId);
  Message_.SetString(Data_.HiiHandle, Data_.MessageStringId);
  Message_.SetColors(Foreground, Background);
  const auto alignment =
      static_cast<TextAlignment>(static_cast<uint8_t>(type) >> kMessageBoxAlignmentShift);
  if (EFI_ERROR(Message_.SetAlignment(alignment))) Message_.SetAlignment(TextAlignment::Center);
  if (const EFI_STATUS status = FitToMessage(); EFI_ERROR(status)) return status;

  if (gPostState == PostState::InSetup) SavedScreen_ = SaveScreenBuffer();
  if (gPostState == PostState::Booting) {
    BlankGraphicsScreen();
    ClearScreen();
  }
  return EFI_SUCCESS;
}

EFI_STATUS TM_MESSAGE_BOX::FitToMessage() {
  const WideString text = FetchHiiString(Data_.HiiHandle, Data_.MessageStringId);
  if (!text) return EFI_OUT_OF_RESOURCES;

  size_t width = std::max(WidestLineColumns(text), TextColumns(Title)) + kTextMargins;
  if (width - kTextMargins < TextColumns(Footer)) width = TextColumns(Footer) + kFooterMargins;
  Width = std::min(std::max({Width, width, LeastWidthForButtons()}), kWidestBox);

  // Of a message that is taller than the screen the end is dropped, and the buttons stay.
  const size_t otherRows = kTextMargins + (HasButtonRow() ? kButtonRows : 0);
  const size_t lines =
      std::min(std::max(Message_.Height, CountWrappedLines(text, Width - kFrameCells)),
               gScreenRows - kFrameCells - otherRows);
  Message_.Resize(Width - kFrameCells, lines);
  Height = lines + otherRows;
  return EFI_SUCCESS;
}

size_t TM_MESSAGE_BOX::ButtonCount() const {
  if (Buttons() == MessageBoxType::ButtonList) return ButtonIds.size();
  return Buttons() == MessageBoxType::OkCancel || Buttons() == MessageBoxType::YesNo ? 2 : 1;
}

WideString TM_MESSAGE_BOX::ButtonLabel(size_t index) const {
  if (Buttons() == MessageBoxType::ButtonList) {
    return FetchHiiString(gModuleHiiHandle, ButtonIds[index]);
  }
  if (Buttons() == MessageBoxType::YesNo) return FetchHiiString(index == 0 ? Str::Yes : Str::No);
  return FetchHiiString(index == 0 ? Str::Ok : Str::Cancel);
}

// A short message must not squeeze the buttons into each other or into the frame.
size_t TM_MESSAGE_BOX::LeastWidthForButtons() const {
  if (!HasButtonRow()) return 0;
  size_t widest = 0;
  for (size_t i = 0; i < ButtonCount(); ++i) widest = std::max(widest, TextColumns(ButtonLabel(i)));
  if (Buttons() == MessageBoxType::ButtonList) return ButtonCount() * (widest + kFrameCells);
  return kPairParts * (widest + 1);
}

uint8_t TM_MESSAGE_BOX::ButtonAttribute(size_t index) const {
  return index == Selected_ ? kHighlightAttribute : Attribute();
}

EFI_STATUS TM_MESSAGE_BOX::Paint() {
  const EFI_STATUS status = TM_POPUP::Paint();
  if (HasButtonRow()) PaintButtonRow();
  Message_.MoveTo(Column + 1, Row + kTextMargins / 2);
  Message_.Paint();
  if (!HasButtonRow() || Buttons() == MessageBoxType::Progress) {
    WriteCenteredCaption(Row + Height - 1, Footer);
  }
  FlushScreenBuffer();
  return status;
}

void TM_MESSAGE_BOX::PaintButtonRow() const {
  DrawSeparator(Column, Row + Height - 1 - kButtonRows, Width);
  switch (Buttons()) {
    case MessageBoxType::OkCancel:
    case MessageBoxType::YesNo:
      return PaintButtonPair();
    case MessageBoxType::ButtonList:
      return PaintButtonList();
    case MessageBoxType::Progress:
      return PaintProgressBar();
    default:
      WriteTextAt(Column + Width / 2, Row + Height - kButtonRows, ButtonLabel(0),
                  kHighlightAttribute);
  }
}

void TM_MESSAGE_BOX::PaintButtonPair() const {
  for (size_t i = 0; i < ButtonCount(); ++i) {
    const WideString label = ButtonLabel(i);
    WriteTextAt(Column + Width / kPairParts * (i + 1) - kPairLeadIn, Row + Height - kButtonRows,
                CutToColumns(label, kWidestPairLabel), ButtonAttribute(i));
  }
}

void TM_MESSAGE_BOX::PaintButtonList() const {
  const size_t slot = Width / ButtonCount();
  for (size_t i = 0; i < ButtonCount(); ++i) {
    const size_t start = std::max(Column + i * slot, Column + 1);
    const size_t end = std::min(Column + (i + 1) * slot, Column + Width - 1);
    WriteAlignedTextAt(start, end, Row + Height - kButtonRows, TextAlignment::Center,
                       ButtonLabel(i), ButtonAttribute(i));
  }
}

void TM_MESSAGE_BOX::PaintProgressBar() const {
  const uint64_t percent = std::min(Percent, kFullPercent);
  const size_t row = Row + Height - kButtonRows;
  WriteAlignedTextAt(Column, Column + Width, row - 1, TextAlignment::Center,
                     Formatted(u"%d%%", percent));
  WriteRepeatedAt(Column + 1, row, BLOCKELEMENT_FULL_BLOCK,
                  ProgressBlocks(percent, Width - kFrameCells), EFI_CYAN | Background);
}

EFI_STATUS TM_MESSAGE_BOX::OnInput(TM_INPUT_EVENT& event) {
  if (event.Kind != InputKind::Key) return EFI_UNSUPPORTED;
  switch (event.Action()) {
    case KeyAction::Left:
      if (Selected_ > 0) --Selected_;
      return Paint();
    case KeyAction::Right:
      if (Selected_ + 1U < ButtonCount()) ++Selected_;
      return Paint();
    case KeyAction::Enter:
      if (HasButtonRow()) Report({.Kind = ControlEventKind::Chosen, .Index = Selected_});
      return EFI_SUCCESS;
    case KeyAction::Escape:
      event = {};
      Report({.Kind = ControlEventKind::Chosen, .Index = kMessageBoxDeclined});
      return EFI_SUCCESS;
    default:
      return EFI_SUCCESS;
  }
}

uint8_t RunMessageBoxLoop(TM_MESSAGE_BOX& box) {
  return RunMessageBoxUntil(box, [](const KeyRecord& /*key*/) { return false; });
}

uint8_t RunMessageBox(const MESSAGE_BOX_DATA& data, MessageBoxType type) {
  auto box = FitLayoutAndMake<TM_MESSAGE_BOX>();
  return EFI_ERROR(box.Open(data, type)) ? kMessageBoxNoResult : RunMessageBoxLoop(box);
}

bool ConfirmWithUser(const Confirmation& confirmation) {
  const auto data = MESSAGE_BOX_DATA::Of(confirmation.Title, confirmation.Text);
  return RunMessageBox(data, MessageBoxType::YesNo) == kMessageBoxAccepted;
}
