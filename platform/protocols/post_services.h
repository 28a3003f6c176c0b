// The POST services: how the boot phase runs the end of POST, and how any driver shows lines,
// boxes and menus on the POST screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/keys.h"
#include "platform/uefi/base.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/hii.h"

// Where a picture goes. The offsets given with it count from the edges named; along an axis on
// which the picture is centred they are ignored. Any other value acts as TopLeft.
enum class Placement : uint32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  RightCenter = 3,
  BottomRight = 4,
  BottomCenter = 5,
  BottomLeft = 6,
  LeftCenter = 7,
  Center = 8,  // A small picture sits a little above the middle, where the eye expects it.
  Explicit = 9,
};

enum class TextAlignment : uint8_t { Center = 0, Left = 1, Right = 2 };

// What a message box has under its text. The high nibble takes a TextAlignment: see Aligned.
enum class MessageBoxType : uint8_t {
  NoButtons = 0,
  Ok = 1,
  OkCancel = 2,
  YesNo = 3,
  ButtonList = 4,
  Progress = 5,
};

inline constexpr int kMessageBoxAlignmentShift = 4;

constexpr MessageBoxType Aligned(MessageBoxType type, TextAlignment alignment) {
  return static_cast<MessageBoxType>(static_cast<int>(type) | static_cast<int>(alignment)
                                                                  << kMessageBoxAlignmentShift);
}

constexpr MessageBoxType ButtonsOf(MessageBoxType type) {
  return static_cast<MessageBoxType>(static_cast<int>(type) % (1 << kMessageBoxAlignmentShift));
}

// A message box answers with the index of the chosen button, or with one of these.
inline constexpr uint8_t kMessageBoxAccepted = 0;    // Ok or Yes.
inline constexpr uint8_t kMessageBoxDeclined = 1;    // Cancel, No or Esc.
inline constexpr uint8_t kMessageBoxNoResult = 255;  // The box could not be shown.

inline constexpr size_t kMostMessageBoxButtons = 4;

// The colours of a message box. Any other value acts as Normal.
enum class MessageBoxStyle : uint32_t {
  Normal = 0,
  Light = 1,
  Success = 3,
  Warning = 4,
  Error = 5,
  Pale = 6,
  PaleAlternate = 7,
};

// Added to a style: the screen is cleared before the box appears.
inline constexpr uint32_t kMessageBoxClearsScreen = 0x1000;

enum class ProgressBoxAction : uint8_t { Open = 1, Update = 2, Close = 3 };

// Continues the current line; the only mode that PrintPostLineEx has.
inline constexpr uint64_t kPostLineContinue = 1;

// A key with its modifiers.
struct POST_KEY {
  uint16_t ScanCode = 0;
  char16_t UnicodeChar = 0;
  uint32_t ShiftState = 0;

  static constexpr POST_KEY Of(const KeyRecord& key) {
    return {key.ScanCode, key.UnicodeChar, key.ShiftState};
  }
  constexpr bool Matches(const KeyRecord& key) const {
    return key.ScanCode == ScanCode && key.UnicodeChar == UnicodeChar &&
           MatchKeyShiftState(key.ShiftState, ShiftState);
  }
  constexpr bool operator==(const POST_KEY&) const = default;
};
static_assert(sizeof(POST_KEY) == 8);

enum class MenuItemState : uint8_t {
  Normal = 0,
  Grayed = 1,
  HotKeyOnly = 2,  // Not shown, but its hot key chooses it.
  Hidden = 3,
};

// Two string ids with a meaning of their own in a menu.
inline constexpr EFI_STRING_ID kMenuSeparatorId = 0;
inline constexpr EFI_STRING_ID kMenuUnlistedId = 1;

struct POST_MENU_ITEM {
  EFI_STRING_ID StringId = kMenuSeparatorId;
  POST_KEY HotKey;
  void* Context = nullptr;
  // Runs when the item is chosen, and the menu stays open. Without one the menu ends.
  void (*Callback)(void* context, void* list, uint16_t* index) = nullptr;
  MenuItemState State = MenuItemState::Normal;

  constexpr bool IsShown() const {
    return State != MenuItemState::HotKeyOnly && State != MenuItemState::Hidden;
  }
};
static_assert(sizeof(POST_MENU_ITEM) == 40);
static_assert(offsetof(POST_MENU_ITEM, HotKey) == 4 && offsetof(POST_MENU_ITEM, State) == 32);

// The characters that a text-entry field takes. Any other value acts as Any.
enum class TextFilter : uint8_t {
  Any = 0,
  Digits = 1,
  Letters = 2,
  LettersAndDigits = 3,
  Validated = 4,  // Those that the dialog's validation function accepts.
};

struct TEXT_ENTRY_ITEM {
  EFI_STRING_ID PromptStringId;
  uint8_t MaxLength;
  TextFilter Filter;
  uint8_t Masked;
  char16_t* Text;  // The initial and the entered text, with room for MaxLength + 1 characters.
};
static_assert(sizeof(TEXT_ENTRY_ITEM) == 16);

// Answers non-zero to let `character` be added to the field's `text`.
using TEXT_ENTRY_VALIDATOR = uint8_t (*)(uint16_t field, char16_t character, const char16_t* text);

struct POST_SERVICES_INTERFACE {
  static constexpr EFI_GUID kGuid = {
      0x8A91B1E1, 0x56C7, 0x4ADC, {0xAB, 0xEB, 0x1C, 0x2C, 0xA1, 0x72, 0x9E, 0xFF}};

  // Waits for hot keys, runs setup and boots. As a rule it does not return.
  EFI_STATUS (*RunPostFlow)();
  // Prints a line in the scrolling message area. It may hold colour sequences.
  EFI_STATUS (*PrintPostLine)(const char16_t* text);
  EFI_STATUS (*PrintPostLineEx)(const char16_t* text, uint64_t mode);
  // Draws a line of text on the logo screen.
  EFI_STATUS (*DisplayTextOnGraphics)(const char16_t* text, int64_t x, int64_t y,
                                      Placement placement, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                      EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
  EFI_STATUS (*ShowPostMessageBox)(const char16_t* title, const char16_t* message,
                                   MessageBoxType type, uint8_t* result);
  // Replaces the logo with the text screen.
  EFI_STATUS (*ShowPostTextScreen)();
  EFI_STATUS (*SetPostCursorPosition)(uint64_t column, uint64_t row);
  EFI_STATUS (*GetPostCursorPosition)(uint64_t* column, uint64_t* row);
  // The bar on the logo screen, in pixels.
  EFI_STATUS (*InitPostProgressBar)(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                    uint64_t steps);
  EFI_STATUS (*AdvancePostProgressBar)();
  uint32_t (*GetPostState)();
  // Shows a box and returns. It goes after `seconds`, or with 0 when the next one replaces it.
  EFI_STATUS (*ShowPostInfoBox)(const char16_t* title, const char16_t* message, uint64_t seconds,
                                EFI_EVENT* closeEvent);
  EFI_STATUS (*SetPostAttribute)(uint8_t attribute);
  EFI_STATUS (*ShowPostMenu)(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID legend,
                             POST_MENU_ITEM* items, uint16_t itemCount, uint16_t* selection);
  // Also ends at any of `keys`, which is then stored in `key` instead of a result.
  EFI_STATUS (*ShowPostMessageBoxEx)(const char16_t* title, const char16_t* message,
                                     const char16_t* legend, uint32_t style, MessageBoxType type,
                                     const EFI_STRING_ID* buttons, uint16_t buttonCount,
                                     const POST_KEY* keys, uint16_t keyCount, uint8_t* result,
                                     POST_KEY* key);
  // Open fills `box`; Update and Close take it. Update stores a key pressed meanwhile in `key`.
  EFI_STATUS (*ShowPostProgressMessageBox)(ProgressBoxAction action, const char16_t* title,
                                           const char16_t* message, const char16_t* legend,
                                           uint64_t percent, void** box, POST_KEY* key);
  EFI_STATUS (*GetPostAttribute)(uint8_t* attribute);
  EFI_STATUS (*ShowPostTextEntryBox)(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                                     TEXT_ENTRY_ITEM* items, uint16_t itemCount,
                                     TEXT_ENTRY_VALIDATOR validate);
};
static_assert(sizeof(POST_SERVICES_INTERFACE) == 18 * sizeof(void*));

// Installed beside the POST services, for a driver that has drawn over the boot logo.
struct LOGO_STATUS_INTERFACE {
  static constexpr EFI_GUID kGuid = {
      0x73905351, 0xEB4D, 0x4637, {0xA8, 0x3B, 0xD1, 0xBF, 0x6C, 0x1C, 0x48, 0xEB}};

  EFI_STATUS (*NotifyLogoOverwritten)();
};
