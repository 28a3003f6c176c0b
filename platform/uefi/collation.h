// Unicode Collation: comparing and matching text without regard to case.
#pragma once

#include "platform/uefi/base.h"

// The GUID of the first version, which differs only in taking ISO 639-2 language codes.
constexpr EFI_GUID kUnicodeCollation1Guid{
    0x1D85CD7F, 0xF43D, 0x11D2, {0x9A, 0x0C, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xA4C751FC, 0x23AE, 0x4C3E, {0x92, 0xE9, 0x49, 0x64, 0xCF, 0x63, 0xF3, 0x49}};

  int64_t (*StriColl)(EFI_UNICODE_COLLATION_PROTOCOL* self, const char16_t* first,
                      const char16_t* second);
  bool (*MetaiMatch)(EFI_UNICODE_COLLATION_PROTOCOL* self, const char16_t* text,
                     const char16_t* pattern);
  void (*StrLwr)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* text);
  void (*StrUpr)(EFI_UNICODE_COLLATION_PROTOCOL* self, char16_t* text);
  void (*FatToStr)(EFI_UNICODE_COLLATION_PROTOCOL* self, size_t fatSize, const char* fat,
                   char16_t* text);
  bool (*StrToFat)(EFI_UNICODE_COLLATION_PROTOCOL* self, const char16_t* text, size_t fatSize,
                   char* fat);
  const char* SupportedLanguages;
};
static_assert(sizeof(EFI_UNICODE_COLLATION_PROTOCOL) == 56);
