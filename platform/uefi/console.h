// The text console and the pointing devices.
#pragma once

#include "platform/uefi/base.h"

struct EFI_INPUT_KEY {
  uint16_t ScanCode;
  char16_t UnicodeChar;
};
static_assert(sizeof(EFI_INPUT_KEY) == 4);

constexpr char16_t CHAR_NULL = 0x0000;
constexpr char16_t CHAR_BACKSPACE = 0x0008;
constexpr char16_t CHAR_TAB = 0x0009;
constexpr char16_t CHAR_LINEFEED = 0x000A;
constexpr char16_t CHAR_CARRIAGE_RETURN = 0x000D;

constexpr uint16_t SCAN_NULL = 0x00;
constexpr uint16_t SCAN_UP = 0x01;
constexpr uint16_t SCAN_DOWN = 0x02;
constexpr uint16_t SCAN_RIGHT = 0x03;
constexpr uint16_t SCAN_LEFT = 0x04;
constexpr uint16_t SCAN_HOME = 0x05;
constexpr uint16_t SCAN_END = 0x06;
constexpr uint16_t SCAN_INSERT = 0x07;
constexpr uint16_t SCAN_DELETE = 0x08;
constexpr uint16_t SCAN_PAGE_UP = 0x09;
constexpr uint16_t SCAN_PAGE_DOWN = 0x0A;
constexpr uint16_t SCAN_F1 = 0x0B;
constexpr uint16_t SCAN_F2 = 0x0C;
constexpr uint16_t SCAN_F3 = 0x0D;
constexpr uint16_t SCAN_F4 = 0x0E;
constexpr uint16_t SCAN_F5 = 0x0F;
constexpr uint16_t SCAN_F6 = 0x10;
constexpr uint16_t SCAN_F7 = 0x11;
constexpr uint16_t SCAN_F8 = 0x12;
constexpr uint16_t SCAN_F9 = 0x13;
constexpr uint16_t SCAN_F10 = 0x14;
constexpr uint16_t SCAN_F11 = 0x15;
constexpr uint16_t SCAN_F12 = 0x16;
constexpr uint16_t SCAN_ESC = 0x17;
constexpr uint16_t SCAN_PAUSE = 0x48;

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x387477C1, 0x69C7, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  EFI_STATUS (*Reset)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* self, bool extendedVerification);
  EFI_STATUS (*ReadKeyStroke)(EFI_SIMPLE_TEXT_INPUT_PROTOCOL* self, EFI_INPUT_KEY* key);
  EFI_EVENT WaitForKey;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_INPUT_PROTOCOL) == 24);

constexpr uint32_t EFI_SHIFT_STATE_VALID = 0x80000000;
constexpr uint32_t EFI_RIGHT_SHIFT_PRESSED = 0x0001;
constexpr uint32_t EFI_LEFT_SHIFT_PRESSED = 0x0002;
constexpr uint32_t EFI_RIGHT_CONTROL_PRESSED = 0x0004;
constexpr uint32_t EFI_LEFT_CONTROL_PRESSED = 0x0008;
constexpr uint32_t EFI_RIGHT_ALT_PRESSED = 0x0010;
constexpr uint32_t EFI_LEFT_ALT_PRESSED = 0x0020;
constexpr uint32_t EFI_RIGHT_LOGO_PRESSED = 0x0040;
constexpr uint32_t EFI_LEFT_LOGO_PRESSED = 0x0080;
constexpr uint32_t EFI_MENU_KEY_PRESSED = 0x0100;
constexpr uint32_t EFI_SYS_REQ_PRESSED = 0x0200;

using EFI_KEY_TOGGLE_STATE = uint8_t;
constexpr EFI_KEY_TOGGLE_STATE EFI_TOGGLE_STATE_VALID = 0x80;
constexpr EFI_KEY_TOGGLE_STATE EFI_KEY_STATE_EXPOSED = 0x40;
constexpr EFI_KEY_TOGGLE_STATE EFI_SCROLL_LOCK_ACTIVE = 0x01;
constexpr EFI_KEY_TOGGLE_STATE EFI_NUM_LOCK_ACTIVE = 0x02;
constexpr EFI_KEY_TOGGLE_STATE EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_KEY_STATE {
  uint32_t KeyShiftState;
  EFI_KEY_TOGGLE_STATE KeyToggleState;
};
static_assert(sizeof(EFI_KEY_STATE) == 8);

struct EFI_KEY_DATA {
  EFI_INPUT_KEY Key;
  EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

using EFI_KEY_NOTIFY_FUNCTION = EFI_STATUS (*)(EFI_KEY_DATA* key);

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xDD9E7534, 0x7762, 0x4698, {0x8C, 0x14, 0xF5, 0x85, 0x17, 0xA6, 0x25, 0xAA}};

  EFI_STATUS (*Reset)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, bool extendedVerification);
  EFI_STATUS (*ReadKeyStrokeEx)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, EFI_KEY_DATA* key);
  EFI_EVENT WaitForKeyEx;
  EFI_STATUS (*SetState)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self,
                         const EFI_KEY_TOGGLE_STATE* state);
  EFI_STATUS (*RegisterKeyNotify)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, const EFI_KEY_DATA* key,
                                  EFI_KEY_NOTIFY_FUNCTION notify, void** notifyHandle);
  EFI_STATUS (*UnregisterKeyNotify)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, void* notifyHandle);
};
static_assert(sizeof(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL) == 48);

constexpr uint8_t EFI_BLACK = 0x00;
constexpr uint8_t EFI_BLUE = 0x01;
constexpr uint8_t EFI_GREEN = 0x02;
constexpr uint8_t EFI_CYAN = 0x03;
constexpr uint8_t EFI_RED = 0x04;
constexpr uint8_t EFI_MAGENTA = 0x05;
constexpr uint8_t EFI_BROWN = 0x06;
constexpr uint8_t EFI_LIGHTGRAY = 0x07;
constexpr uint8_t EFI_BRIGHT = 0x08;
constexpr uint8_t EFI_DARKGRAY = 0x08;
constexpr uint8_t EFI_LIGHTBLUE = 0x09;
constexpr uint8_t EFI_LIGHTGREEN = 0x0A;
constexpr uint8_t EFI_LIGHTCYAN = 0x0B;
constexpr uint8_t EFI_LIGHTRED = 0x0C;
constexpr uint8_t EFI_LIGHTMAGENTA = 0x0D;
constexpr uint8_t EFI_YELLOW = 0x0E;
constexpr uint8_t EFI_WHITE = 0x0F;

constexpr uint8_t EFI_BACKGROUND_BLACK = 0x00;
constexpr uint8_t EFI_BACKGROUND_BLUE = 0x10;
constexpr uint8_t EFI_BACKGROUND_GREEN = 0x20;
constexpr uint8_t EFI_BACKGROUND_CYAN = 0x30;
constexpr uint8_t EFI_BACKGROUND_RED = 0x40;
constexpr uint8_t EFI_BACKGROUND_MAGENTA = 0x50;
constexpr uint8_t EFI_BACKGROUND_BROWN = 0x60;
constexpr uint8_t EFI_BACKGROUND_LIGHTGRAY = 0x70;
constexpr uint8_t EFI_WIDE_ATTRIBUTE = 0x80;

// The attribute for two colours, both given as foreground codes.
constexpr uint8_t EFI_TEXT_ATTR(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>(foreground | background << 4);
}

// The drawing characters that every console can show.
constexpr char16_t BOXDRAW_HORIZONTAL = 0x2500;
constexpr char16_t BOXDRAW_VERTICAL = 0x2502;
constexpr char16_t BOXDRAW_DOWN_RIGHT = 0x250C;
constexpr char16_t BOXDRAW_DOWN_LEFT = 0x2510;
constexpr char16_t BOXDRAW_UP_RIGHT = 0x2514;
constexpr char16_t BOXDRAW_UP_LEFT = 0x2518;
constexpr char16_t BOXDRAW_VERTICAL_RIGHT = 0x251C;
constexpr char16_t BOXDRAW_VERTICAL_LEFT = 0x2524;
constexpr char16_t BOXDRAW_DOWN_HORIZONTAL = 0x252C;
constexpr char16_t BOXDRAW_UP_HORIZONTAL = 0x2534;
constexpr char16_t BOXDRAW_VERTICAL_HORIZONTAL = 0x253C;
constexpr char16_t BOXDRAW_DOUBLE_HORIZONTAL = 0x2550;
constexpr char16_t BOXDRAW_DOUBLE_VERTICAL = 0x2551;
constexpr char16_t BOXDRAW_DOUBLE_DOWN_RIGHT = 0x2554;
constexpr char16_t BOXDRAW_DOUBLE_DOWN_LEFT = 0x2557;
constexpr char16_t BOXDRAW_DOUBLE_UP_RIGHT = 0x255A;
constexpr char16_t BOXDRAW_DOUBLE_UP_LEFT = 0x255D;
constexpr char16_t BLOCKELEMENT_FULL_BLOCK = 0x2588;
constexpr char16_t BLOCKELEMENT_LIGHT_SHADE = 0x2591;
constexpr char16_t GEOMETRICSHAPE_UP_TRIANGLE = 0x25B2;
constexpr char16_t GEOMETRICSHAPE_RIGHT_TRIANGLE = 0x25BA;
constexpr char16_t GEOMETRICSHAPE_DOWN_TRIANGLE = 0x25BC;
constexpr char16_t GEOMETRICSHAPE_LEFT_TRIANGLE = 0x25C4;
constexpr char16_t ARROW_LEFT = 0x2190;
constexpr char16_t ARROW_UP = 0x2191;
constexpr char16_t ARROW_RIGHT = 0x2192;
constexpr char16_t ARROW_DOWN = 0x2193;

// Within a string, these choose the width of the characters that follow.
constexpr char16_t NARROW_CHAR = 0xFFF0;
constexpr char16_t WIDE_CHAR = 0xFFF1;
constexpr char16_t NON_BREAKING_CHAR = 0xFFF2;

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
  int32_t MaxMode;
  int32_t Mode;
  int32_t Attribute;
  int32_t CursorColumn;
  int32_t CursorRow;
  bool CursorVisible;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_OUTPUT_MODE) == 24);

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x387477C2, 0x69C7, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

  EFI_STATUS (*Reset)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, bool extendedVerification);
  EFI_STATUS (*OutputString)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const char16_t* text);
  EFI_STATUS (*TestString)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const char16_t* text);
  EFI_STATUS (*QueryMode)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, size_t mode, size_t* columns,
                          size_t* rows);
  EFI_STATUS (*SetMode)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, size_t mode);
  EFI_STATUS (*SetAttribute)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, size_t attribute);
  EFI_STATUS (*ClearScreen)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self);
  EFI_STATUS (*SetCursorPosition)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, size_t column, size_t row);
  EFI_STATUS (*EnableCursor)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, bool visible);
  EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL) == 80);

struct EFI_SIMPLE_POINTER_STATE {
  int32_t RelativeMovementX;
  int32_t RelativeMovementY;
  int32_t RelativeMovementZ;
  bool LeftButton;
  bool RightButton;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_STATE) == 16);

struct EFI_SIMPLE_POINTER_MODE {
  uint64_t ResolutionX;
  uint64_t ResolutionY;
  uint64_t ResolutionZ;
  bool LeftButton;
  bool RightButton;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_MODE) == 32);

struct EFI_SIMPLE_POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x31878C87, 0x0B75, 0x11D5, {0x9A, 0x4F, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

  EFI_STATUS (*Reset)(EFI_SIMPLE_POINTER_PROTOCOL* self, bool extendedVerification);
  EFI_STATUS (*GetState)(EFI_SIMPLE_POINTER_PROTOCOL* self, EFI_SIMPLE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_SIMPLE_POINTER_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_PROTOCOL) == 32);

struct EFI_ABSOLUTE_POINTER_STATE {
  uint64_t CurrentX;
  uint64_t CurrentY;
  uint64_t CurrentZ;
  uint32_t ActiveButtons;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_STATE) == 32);

constexpr uint32_t EFI_ABSP_TouchActive = 0x01;
constexpr uint32_t EFI_ABS_AltActive = 0x02;

struct EFI_ABSOLUTE_POINTER_MODE {
  uint64_t AbsoluteMinX;
  uint64_t AbsoluteMinY;
  uint64_t AbsoluteMinZ;
  uint64_t AbsoluteMaxX;
  uint64_t AbsoluteMaxY;
  uint64_t AbsoluteMaxZ;
  uint32_t Attributes;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_MODE) == 56);

constexpr uint32_t EFI_ABSP_SupportsAltActive = 0x01;
constexpr uint32_t EFI_ABSP_SupportsPressureAsZ = 0x02;

struct EFI_ABSOLUTE_POINTER_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x8D59D32B, 0xC655, 0x4AE9, {0x9B, 0x15, 0xF2, 0x59, 0x04, 0x99, 0x2A, 0x43}};

  EFI_STATUS (*Reset)(EFI_ABSOLUTE_POINTER_PROTOCOL* self, bool extendedVerification);
  EFI_STATUS (*GetState)(EFI_ABSOLUTE_POINTER_PROTOCOL* self, EFI_ABSOLUTE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_ABSOLUTE_POINTER_MODE* Mode;
};
static_assert(sizeof(EFI_ABSOLUTE_POINTER_PROTOCOL) == 32);
