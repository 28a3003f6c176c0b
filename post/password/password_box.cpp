#include "post/password/password_box.h"

#include "engine/hii/strings.h"
#include "engine/hooks.h"
#include "platform/bytes.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "platform/uefi/console.h"
#include "post/services/override.h"
#include "textui/console.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

constexpr uint8_t kBoxAttribute = EFI_WHITE | EFI_BACKGROUND_BLUE;
constexpr uint8_t kFieldAttribute = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;

void DropWaitingKeys() {
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}

std::optional<KeyRecord> TryReadKey() {
  KeyRecord key;
  if (auto* keys = HandleProtocol<KEY_CODE_PROTOCOL>(gST->ConsoleInHandle)) {
    if (EFI_ERROR(keys->ReadKey(keys, &key)) || key.IsStateOnly()) return std::nullopt;
    return key;
  }
  EFI_INPUT_KEY plain{};
  if (!gST->ConIn || EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &plain))) return std::nullopt;
  return KeyRecord{plain.ScanCode, plain.UnicodeChar};
}

KeyRecord PollForKey() {
  for (;;) {
    if (const auto key = TryReadKey()) return *key;
  }
}

void FlushRow(size_t row) {
  MarkRowsDirty(row, row);
  FlushScreenBuffer();
}

void ShowTextScreen() {
  SelectConsoleScreen(ConsoleScreen::Text);
  const auto size = QueryConsoleSize();
  if (!size) {
    SetScreenLayout(kSmallScreenRows, kSmallScreenColumns);
  } else if (*size != ConsoleSize{gScreenRows, gScreenColumns}) {
    RestoreConsoleMode();
  }
  BlankGraphicsScreen();
  InvalidateScreenShadow();
}

void EchoStars(const TypedPassword& typed, PasswordField field) {
  const size_t length = typed.Text().size();
  FillScreenArea({field.Column, field.Row, typed.MaxLength(), 1}, kFieldAttribute);
  WriteRepeatedAt(field.Column, field.Row, u'*', length);
  FlushRow(field.Row);
  PlaceConsoleCursor(field.Column + std::min(length, typed.MaxLength() - 1), field.Row);
}

void Edit(TypedPassword& typed, const KeyRecord& key) {
  if (key.UnicodeChar == CHAR_BACKSPACE) typed.RemoveLast();
  if (IsPrintableAscii(key.UnicodeChar)) typed.Append(key.UnicodeChar);
  if (key.UnicodeChar == CHAR_NULL && key.ScanCode == SCAN_NULL) RunHook(HOOK_KEY_REJECTED);
}

}  // namespace

PasswordField DrawPasswordBox(EFI_STRING_ID title, size_t minimumWidth) {
  if (auto* override = ShareEngineDataWithOverride()) {
    PasswordField field;
    override->DrawPasswordBox(title, minimumWidth, &field.Column, &field.Row);
    return field;
  }
  ShowTextScreen();

  // Beside the field a frame and a margin, and above and below it a frame and a free row.
  constexpr size_t kMargin = 2;
  constexpr size_t kUsualHeight = 1 + 2 * kMargin;
  const WideString caption = FetchHiiString(gModuleHiiHandle, title);
  const size_t wanted = std::max(minimumWidth, TextColumns(caption) + 2) + 2 * kMargin;
  const size_t width = std::min(wanted, gScreenColumns - 2);
  const size_t titleRows = AlignUp(wanted, width) / width;
  const CellRect box{(gScreenColumns - width - 2) / 2, (gScreenRows - kUsualHeight) / 2, width,
                     titleRows + 2 * kMargin};

  FillBoxWithFrame(box, kBoxAttribute, true, false);
  WriteWrappedTextAt(box.Column + kMargin, box.Row, width - kMargin - 1, titleRows, caption);
  MarkRowsDirty(box.Row, box.Row + box.Height - 1);
  FlushScreenBuffer();
  return {box.Column + kMargin, box.Row + titleRows + 1};
}

EFI_STATUS ReadMaskedInput(TypedPassword& typed, PasswordField field) {
  typed.Clear();
  if (auto* override = ShareEngineDataWithOverride()) {
    return override->ReadPassword(typed.Buffer(), typed.MaxLength(), field.Column, field.Row, 0);
  }
  for (;;) {
    EchoStars(typed, field);
    const KeyRecord key = PollForKey();
    const bool cancelled = key.UnicodeChar == CHAR_NULL && key.ScanCode == SCAN_ESC;
    if (cancelled) typed.Clear();
    if (cancelled || key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
      DropWaitingKeys();
      return cancelled ? EFI_ABORTED : EFI_SUCCESS;
    }
    Edit(typed, key);
  }
}

void ShowPasswordStatus(size_t width, Str message, PasswordField field, Acknowledge acknowledge) {
  const bool wait = acknowledge == Acknowledge::WithEnter;
  if (auto* override = ShareEngineDataWithOverride()) {
    override->ShowPasswordStatus(width, static_cast<EFI_STRING_ID>(message), field.Column,
                                 field.Row, wait);
    return;
  }
  const WideString text = FetchHiiString(message);
  const CellRect line{field.Column, field.Row, std::max(width, TextColumns(text)), 1};
  FillScreenArea(line, kBoxAttribute);
  WriteTextAt(field.Column, field.Row, text);
  FlushRow(field.Row);
  if (!wait) return;
  while (PollForKey().UnicodeChar != CHAR_CARRIAGE_RETURN) continue;
  FillScreenArea(line, kBoxAttribute);
}

void PrepareKeyboardForPassword() {
  RunHook(HOOK_POLL_POST_KEYS);
  DropWaitingKeys();
}
