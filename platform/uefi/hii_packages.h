// The byte layouts of HII package lists and of string, font and image packages.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/ifr.h"

// Packages follow, the last of type EFI_HII_PACKAGE_END.
struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  uint32_t PackageLength;  // Of the whole list, with this header.
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

// On an image's handle: the package list among the image's resources.
constexpr EFI_GUID kHiiPackageListProtocolGuid{
    0x6A1EE763, 0xD47A, 0x43B4, {0xAA, 0xBE, 0xEF, 0x1D, 0xE2, 0xAB, 0x56, 0xFC}};

struct [[gnu::packed]] EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;  // Of the whole package, with this header.
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
constexpr uint8_t EFI_HII_PACKAGE_KEYBOARD_LAYOUT = 0x09;
constexpr uint8_t EFI_HII_PACKAGE_ANIMATIONS = 0x0A;
constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

// The terminated ASCII language code follows; the string blocks begin at `StringInfoOffset`.
struct [[gnu::packed]] EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t HdrSize;
  uint32_t StringInfoOffset;
  char16_t LanguageWindow[16];
  EFI_STRING_ID LanguageName;
};
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);

constexpr uint8_t EFI_HII_SIBT_END = 0x00;
constexpr uint8_t EFI_HII_SIBT_STRING_SCSU = 0x10;
constexpr uint8_t EFI_HII_SIBT_STRING_SCSU_FONT = 0x11;
constexpr uint8_t EFI_HII_SIBT_STRINGS_SCSU = 0x12;
constexpr uint8_t EFI_HII_SIBT_STRINGS_SCSU_FONT = 0x13;
constexpr uint8_t EFI_HII_SIBT_STRING_UCS2 = 0x14;
constexpr uint8_t EFI_HII_SIBT_STRING_UCS2_FONT = 0x15;
constexpr uint8_t EFI_HII_SIBT_STRINGS_UCS2 = 0x16;
constexpr uint8_t EFI_HII_SIBT_STRINGS_UCS2_FONT = 0x17;
constexpr uint8_t EFI_HII_SIBT_DUPLICATE = 0x20;
constexpr uint8_t EFI_HII_SIBT_SKIP2 = 0x21;
constexpr uint8_t EFI_HII_SIBT_SKIP1 = 0x22;
constexpr uint8_t EFI_HII_SIBT_EXT1 = 0x30;
constexpr uint8_t EFI_HII_SIBT_EXT2 = 0x31;
constexpr uint8_t EFI_HII_SIBT_EXT4 = 0x32;
constexpr uint8_t EFI_HII_SIBT_FONT = 0x40;

constexpr size_t EFI_GLYPH_WIDTH = 8;
constexpr size_t EFI_GLYPH_HEIGHT = 19;
constexpr uint8_t EFI_GLYPH_NON_SPACING = 0x01;
constexpr uint8_t EFI_GLYPH_WIDE = 0x02;

struct [[gnu::packed]] EFI_NARROW_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
};
static_assert(sizeof(EFI_NARROW_GLYPH) == 22);

struct [[gnu::packed]] EFI_WIDE_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
  uint8_t GlyphCol2[EFI_GLYPH_HEIGHT];
  uint8_t Pad[3];
};
static_assert(sizeof(EFI_WIDE_GLYPH) == 44);

// The narrow glyphs follow, then the wide ones.
struct [[gnu::packed]] EFI_HII_SIMPLE_FONT_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint16_t NumberOfNarrowGlyphs;
  uint16_t NumberOfWideGlyphs;
};
static_assert(sizeof(EFI_HII_SIMPLE_FONT_PACKAGE_HDR) == 8);

struct [[gnu::packed]] EFI_HII_IMAGE_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t ImageInfoOffset;
  uint32_t PaletteInfoOffset;
};
static_assert(sizeof(EFI_HII_IMAGE_PACKAGE_HDR) == 12);

constexpr uint8_t EFI_HII_IIBT_END = 0x00;
constexpr uint8_t EFI_HII_IIBT_IMAGE_24BIT = 0x16;
constexpr uint8_t EFI_HII_IIBT_IMAGE_24BIT_TRANS = 0x17;
