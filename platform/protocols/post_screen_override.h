// The interface through which another driver takes over the dialogs of POST.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/post_services.h"
#include "platform/uefi/system_table.h"

// What SetData hands over. All are addresses of the driver's own data.
enum class OverrideDatum : uint32_t {
  HiiHandle = 0,
  Languages = 3,  // An array of OVERRIDE_LANGUAGE, and its 64-bit count.
  GraphicsOutput = 4,
  PostState = 5,
  LogoShown = 6,
  DisplayFlags = 7,
  DisabledOptionMarker = 8,
  DisabledDriverMarker = 9,
  BgrtTable = 12,
  BgrtTableKey = 13,
};

struct OVERRIDE_LANGUAGE {
  const char* Code;
  const char16_t* WideCode;
  const char16_t* Name;
  EFI_STRING_ID NameId;
};
static_assert(sizeof(OVERRIDE_LANGUAGE) == 32);

struct POST_DISPLAY_FLAGS {
  uint8_t Unused[2];
  uint8_t PostScreenStarted;
  // Set by the override. It then keeps the picture files, and says below what to show of them.
  uint8_t OverridePlacesPictures;
  uint8_t Reserved[28];
  alignas(uint32_t) uint16_t X;
  alignas(uint32_t) uint16_t Y;
  alignas(uint32_t) uint16_t Width;
  alignas(uint32_t) uint16_t Height;
};
static_assert(sizeof(POST_DISPLAY_FLAGS) == 48 && offsetof(POST_DISPLAY_FLAGS, X) == 32);

enum class PasswordOccasion : uint32_t { Post = 0, SetupEntry = 1 };

struct POST_SCREEN_OVERRIDE_INTERFACE {
  static constexpr EFI_GUID kGuid = {
      0x113FD31A, 0xBE8B, 0x418B, {0xB0, 0x34, 0x7E, 0xAF, 0xE5, 0xC6, 0x0C, 0x99}};

  decltype(POST_SERVICES_INTERFACE::ShowPostMessageBox) MessageBox;
  decltype(POST_SERVICES_INTERFACE::InitPostProgressBar) InitProgressBar;
  decltype(POST_SERVICES_INTERFACE::AdvancePostProgressBar) AdvanceProgressBar;
  void* Reserved3;
  decltype(POST_SERVICES_INTERFACE::ShowPostInfoBox) InfoBox;
  decltype(POST_SERVICES_INTERFACE::ShowPostMenu) Menu;
  decltype(POST_SERVICES_INTERFACE::ShowPostMessageBoxEx) MessageBoxEx;
  decltype(POST_SERVICES_INTERFACE::ShowPostProgressMessageBox) ProgressMessageBox;
  decltype(POST_SERVICES_INTERFACE::ShowPostTextEntryBox) TextEntryBox;
  EFI_STATUS (*ReadPassword)(char16_t* buffer, size_t maxLength, size_t column, size_t row,
                             size_t reserved);
  void (*DrawPasswordBox)(EFI_STRING_ID title, size_t minimumWidth, size_t* column, size_t* row);
  void (*ShowPasswordStatus)(size_t width, EFI_STRING_ID message, size_t column, size_t row,
                             bool waitForEnter);
  void (*SetContext)(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
  void* Reserved13;
  // An error for the last datum means that the override leaves this call to the driver.
  EFI_STATUS (*SetData)(OverrideDatum datum, size_t count, void* pointer, void* value);
  // Answers with the access level granted.
  uint32_t (*CheckPassword)(PasswordOccasion occasion, uint64_t* triesLeft, size_t reserved);
};
static_assert(sizeof(POST_SCREEN_OVERRIDE_INTERFACE) == 16 * sizeof(void*));
