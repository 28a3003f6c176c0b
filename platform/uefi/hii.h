// The protocols of the human interface infrastructure (HII): database, strings, fonts, images,
// configuration routing and access, and the form browser.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/hii_packages.h"
#include "platform/uefi/ifr.h"

using EFI_HII_HANDLE = void*;
using EFI_FONT_HANDLE = void*;
using EFI_STRING = char16_t*;

using EFI_HII_DATABASE_NOTIFY_TYPE = size_t;
// The four values are separate bits, so one EFI_HII_DATABASE_NOTIFY_TYPE can hold several: 0x01 |
// 0x08 = 0x09 covers new and added packs.
constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x01;
constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x02;
constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x04;
constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x08;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS (*)(uint8_t packageType, const EFI_GUID* packageGuid,
                                               const EFI_HII_PACKAGE_HEADER* package,
                                               EFI_HII_HANDLE handle,
                                               EFI_HII_DATABASE_NOTIFY_TYPE notifyType);

// The handle that NewPackageList writes out is the key to the rest of HII: the string, font and
// image protocols take it as `list`, and SendForm takes an array of them. After RemovePackageList
// the handle must not be used again.
struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xEF9FC172, 0xA1B2, 0x4693, {0xB3, 0x27, 0x6D, 0x32, 0xFC, 0x41, 0x60, 0x42}};

  EFI_STATUS (*NewPackageList)(const EFI_HII_DATABASE_PROTOCOL* self,
                               const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                               EFI_HII_HANDLE* handle);
  EFI_STATUS (*RemovePackageList)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle);
  EFI_STATUS (*UpdatePackageList)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle,
                                  const EFI_HII_PACKAGE_LIST_HEADER* list);
  // `bufferSize` goes in as the bytes available in `handles` and comes out as the bytes used or
  // needed. A first call with size 0 therefore yields the size to allocate; three handles need 24
  // bytes.
  EFI_STATUS (*ListPackageLists)(const EFI_HII_DATABASE_PROTOCOL* self, uint8_t packageType,
                                 const EFI_GUID* packageGuid, size_t* bufferSize,
                                 EFI_HII_HANDLE* handles);
  // Sized by the same two calls as ListPackageLists. A null handle exports the lists of the whole
  // database.
  EFI_STATUS (*ExportPackageLists)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle,
                                   size_t* bufferSize, EFI_HII_PACKAGE_LIST_HEADER* buffer);
  // Keep `notifyHandle`, since UnregisterPackageNotify needs it. A driver that unloads without
  // that call leaves the database holding a pointer to code that is gone.
  EFI_STATUS (*RegisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL* self, uint8_t packageType,
                                      const EFI_GUID* packageGuid, EFI_HII_DATABASE_NOTIFY notify,
                                      EFI_HII_DATABASE_NOTIFY_TYPE notifyType,
                                      EFI_HANDLE* notifyHandle);
  EFI_STATUS (*UnregisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL* self,
                                        EFI_HANDLE notifyHandle);
  // Sizes are 16 bits wide here, unlike the size_t of ListPackageLists, so a size_t variable can't
  // be passed. At 16 bytes per GUID, one buffer describes at most 4095 layouts.
  EFI_STATUS (*FindKeyboardLayouts)(const EFI_HII_DATABASE_PROTOCOL* self, uint16_t* bufferSize,
                                    EFI_GUID* layouts);
  EFI_STATUS (*GetKeyboardLayout)(const EFI_HII_DATABASE_PROTOCOL* self, const EFI_GUID* guid,
                                  uint16_t* layoutSize, void* layout);
  EFI_STATUS (*SetKeyboardLayout)(const EFI_HII_DATABASE_PROTOCOL* self, const EFI_GUID* guid);
  EFI_STATUS (*GetPackageListHandle)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle,
                                     EFI_HANDLE* driver);
};
// Eleven function pointers of 8 bytes make 88; kGuid is static and adds nothing. The assertion
// catches an added or dropped member but not two swapped ones, which would call the wrong firmware
// function.
static_assert(sizeof(EFI_HII_DATABASE_PROTOCOL) == 88);

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  // First unit of a terminated name that runs on past the struct. A five-letter name takes 6 + 6 *
  // 2 = 18 bytes in total, so sizeof, which is 8, is too small for allocating or copying such a
  // record.
  char16_t FontName[1];
};
static_assert(sizeof(EFI_FONT_INFO) == 8);

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x0FD96974, 0x23AA, 0x4CDC, {0xB9, 0xCB, 0x98, 0xD1, 0x77, 0x50, 0x32, 0x2A}};

  // `id` is an output. GetString and SetString then use it together with the list and a language,
  // so one id can stand for the same message in several languages.
  EFI_STATUS (*NewString)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list,
                          EFI_STRING_ID* id, const char* language, const char16_t* languageName,
                          const char16_t* text, const EFI_FONT_INFO* font);
  // `size` counts bytes, with the terminator.
  EFI_STATUS (*GetString)(const EFI_HII_STRING_PROTOCOL* self, const char* language,
                          EFI_HII_HANDLE list, EFI_STRING_ID id, char16_t* text, size_t* size,
                          EFI_FONT_INFO** font);
  EFI_STATUS (*SetString)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list,
                          EFI_STRING_ID id, const char* language, const char16_t* text,
                          const EFI_FONT_INFO* font);
  EFI_STATUS (*GetLanguages)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list,
                             char* languages, size_t* size);
  EFI_STATUS (*GetSecondaryLanguages)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list,
                                      const char* primaryLanguage, char* languages, size_t* size);
};
static_assert(sizeof(EFI_HII_STRING_PROTOCOL) == 40);

using EFI_HII_OUT_FLAGS = uint32_t;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x01;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x02;
// Refines EFI_HII_OUT_FLAG_CLIP and needs it set too, 0x05 together: a row that would be cut at
// the bottom is left out whole.
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP_CLEAN_Y = 0x04;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP_CLEAN_X = 0x08;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_LINE_BREAK = 0x40;
// Decides which member of EFI_IMAGE_OUTPUT's union is read: Screen with the bit, Bitmap without
// it. If flag and member disagree, a pixel array is treated as a protocol, or the reverse.
constexpr EFI_HII_OUT_FLAGS EFI_HII_DIRECT_TO_SCREEN = 0x80;

// The SYS bits put the system default in place of the matching field of EFI_FONT_DISPLAY_INFO, so
// that field's own content doesn't count.
constexpr uint32_t EFI_FONT_INFO_SYS_FONT = 0x00000001;
constexpr uint32_t EFI_FONT_INFO_SYS_SIZE = 0x00000002;
constexpr uint32_t EFI_FONT_INFO_SYS_STYLE = 0x00000004;
constexpr uint32_t EFI_FONT_INFO_SYS_FORE_COLOR = 0x00000010;
constexpr uint32_t EFI_FONT_INFO_SYS_BACK_COLOR = 0x00000020;
constexpr uint32_t EFI_FONT_INFO_RESIZE = 0x00001000;
constexpr uint32_t EFI_FONT_INFO_RESTYLE = 0x00002000;
// The ANY bits accept whatever the font search finds for an attribute, and so contradict the SYS
// bit for the same one: 0x00010001 isn't a valid mask.
constexpr uint32_t EFI_FONT_INFO_ANY_FONT = 0x00010000;
constexpr uint32_t EFI_FONT_INFO_ANY_SIZE = 0x00020000;
constexpr uint32_t EFI_FONT_INFO_ANY_STYLE = 0x00040000;

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};
static_assert(sizeof(EFI_FONT_DISPLAY_INFO) == 20);

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};
static_assert(sizeof(EFI_IMAGE_OUTPUT) == 16);

// Indexes count characters of the text drawn, and both ends belong to the row: StartIndex 0 and
// EndIndex 4 cover five characters. The other sizes are in pixels.
struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};
static_assert(sizeof(EFI_HII_ROW_INFO) == 40);

struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xE9CA4775, 0x8657, 0x47FC, {0x97, 0xE7, 0x7E, 0xD6, 0x5A, 0x08, 0x43, 0x24}};

  // `*output` works both ways. Null asks for a new image, which the caller later frees along with
  // its bitmap; otherwise the text is drawn into the given image at (x, y). `rows` returns an
  // allocated array of `rowCount` entries, to be freed too.
  EFI_STATUS (*StringToImage)(const EFI_HII_FONT_PROTOCOL* self, EFI_HII_OUT_FLAGS flags,
                              const char16_t* text, const EFI_FONT_DISPLAY_INFO* display,
                              EFI_IMAGE_OUTPUT** output, size_t x, size_t y,
                              EFI_HII_ROW_INFO** rows, size_t* rowCount, size_t* columns);
  EFI_STATUS (*StringIdToImage)(const EFI_HII_FONT_PROTOCOL* self, EFI_HII_OUT_FLAGS flags,
                                EFI_HII_HANDLE list, EFI_STRING_ID id, const char* language,
                                const EFI_FONT_DISPLAY_INFO* display, EFI_IMAGE_OUTPUT** output,
                                size_t x, size_t y, EFI_HII_ROW_INFO** rows, size_t* rowCount,
                                size_t* columns);
  // The caller frees `*output` and its bitmap.
  EFI_STATUS (*GetGlyph)(const EFI_HII_FONT_PROTOCOL* self, char16_t character,
                         const EFI_FONT_DISPLAY_INFO* display, EFI_IMAGE_OUTPUT** output,
                         size_t* baseline);
  // `handle` is a cursor over the matching fonts: it starts out as null, and passing back what the
  // last call wrote gets the next match.
  EFI_STATUS (*GetFontInfo)(const EFI_HII_FONT_PROTOCOL* self, EFI_FONT_HANDLE* handle,
                            const EFI_FONT_DISPLAY_INFO* wanted, EFI_FONT_DISPLAY_INFO** found,
                            const char16_t* text);
};
static_assert(sizeof(EFI_HII_FONT_PROTOCOL) == 32);

struct EFI_IMAGE_INPUT {
  uint32_t Flags;
  uint16_t Width;
  uint16_t Height;
  // Width * Height pixels, row by row; a 16 by 16 image takes 16 * 16 * 4 = 1024 bytes.
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};
static_assert(sizeof(EFI_IMAGE_INPUT) == 16);

constexpr uint32_t EFI_IMAGE_TRANSPARENT = 0x01;

struct EFI_HII_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x31A6406A, 0x6BDF, 0x4E46, {0xB2, 0xA2, 0xEB, 0xAA, 0x89, 0xC4, 0x09, 0x20}};

  EFI_STATUS (*NewImage)(const EFI_HII_IMAGE_PROTOCOL* self, EFI_HII_HANDLE list, EFI_IMAGE_ID* id,
                         const EFI_IMAGE_INPUT* image);
  // The caller frees the bitmap.
  EFI_STATUS (*GetImage)(const EFI_HII_IMAGE_PROTOCOL* self, EFI_HII_HANDLE list, EFI_IMAGE_ID id,
                         EFI_IMAGE_INPUT* image);
  EFI_STATUS (*SetImage)(const EFI_HII_IMAGE_PROTOCOL* self, EFI_HII_HANDLE list, EFI_IMAGE_ID id,
                         const EFI_IMAGE_INPUT* image);
  // `output` follows the null or non-null rule of StringToImage. DrawImageId differs in fetching
  // the picture from a package list by id.
  EFI_STATUS (*DrawImage)(const EFI_HII_IMAGE_PROTOCOL* self, uint32_t flags,
                          const EFI_IMAGE_INPUT* image, EFI_IMAGE_OUTPUT** output, size_t x,
                          size_t y);
  EFI_STATUS (*DrawImageId)(const EFI_HII_IMAGE_PROTOCOL* self, uint32_t flags, EFI_HII_HANDLE list,
                            EFI_IMAGE_ID id, EFI_IMAGE_OUTPUT** output, size_t x, size_t y);
};
static_assert(sizeof(EFI_HII_IMAGE_PROTOCOL) == 40);

// `progress` is left pointing into the string that was passed in. The caller frees `*results`.
struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x587E72D7, 0xCC50, 0x4F79, {0x82, 0x09, 0xCA, 0x29, 0x1F, 0xC1, 0xA1, 0x0F}};

  EFI_STATUS (*ExtractConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* request,
                              const char16_t** progress, char16_t** results);
  EFI_STATUS (*ExportConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, char16_t** results);
  EFI_STATUS (*RouteConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self,
                            const char16_t* configuration, const char16_t** progress);
  // Converts bytes to configuration text: `request` lists offsets and widths, and `results` adds
  // the values found there in `block`.
  EFI_STATUS (*BlockToConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* request,
                              const uint8_t* block, size_t blockSize, char16_t** results,
                              const char16_t** progress);
  // The reverse of BlockToConfig. On success `blockSize` comes back as the highest offset written,
  // not as a length: writing bytes 0 to 9 gives 9.
  EFI_STATUS (*ConfigToBlock)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self,
                              const char16_t* configuration, uint8_t* block, size_t* blockSize,
                              const char16_t** progress);
  // Null for `guid`, `name` or `path` matches any value in that part of the header; a null
  // `defaultId` asks for the current settings, not a default set.
  EFI_STATUS (*GetAltConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self,
                             const char16_t* configuration, const EFI_GUID* guid,
                             const char16_t* name, const EFI_DEVICE_PATH_PROTOCOL* path,
                             const uint16_t* defaultId, char16_t** results);
};
static_assert(sizeof(EFI_HII_CONFIG_ROUTING_PROTOCOL) == 48);

using EFI_BROWSER_ACTION = size_t;
// CHANGING is sent before a new value is accepted, while the callback can still refuse it with an
// error; CHANGED is sent afterwards.
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_SUBMITTED = 5;
// The default actions are 0x1000 plus a default class: EFI_HII_DEFAULT_CLASS_SAFE is 2, which
// gives 0x1002.
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;
constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_SAFE = 0x1002;

using EFI_BROWSER_ACTION_REQUEST = size_t;
// A callback writes one of these to tell the browser what to do next. Unlike the notify bits they
// are consecutive numbers and can't be combined: RESET | SUBMIT is 1 | 2 = 3, which means EXIT.
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;
constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RECONNECT = 8;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0x330D4706, 0xF2A0, 0x4E4F, {0xA3, 0x69, 0xB6, 0x6F, 0xA8, 0xD5, 0x43, 0x85}};

  EFI_STATUS (*ExtractConfig)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const char16_t* request,
                              const char16_t** progress, char16_t** results);
  EFI_STATUS (*RouteConfig)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                            const char16_t* configuration, const char16_t** progress);
  // `type` is an EFI_IFR_TYPE_* number that says which member of `value` is live, so look at it
  // before reading the union. For RETRIEVE and the default actions, the callback supplies the
  // value itself.
  EFI_STATUS (*Callback)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, EFI_BROWSER_ACTION action,
                         EFI_QUESTION_ID question, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                         EFI_BROWSER_ACTION_REQUEST* request);
};
static_assert(sizeof(EFI_HII_CONFIG_ACCESS_PROTOCOL) == 24);

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};
static_assert(sizeof(EFI_SCREEN_DESCRIPTOR) == 32);

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid{
      0xB9D4C360, 0xBCFB, 0x4F9B, {0x92, 0x98, 0x53, 0xC1, 0x36, 0x98, 0x22, 0x58}};

  EFI_STATUS (*SendForm)(const EFI_FORM_BROWSER2_PROTOCOL* self, const EFI_HII_HANDLE* handles,
                         size_t handleCount, const EFI_GUID* formSet, EFI_FORM_ID form,
                         const EFI_SCREEN_DESCRIPTOR* screen, EFI_BROWSER_ACTION_REQUEST* request);
  // `retrieve` sets the direction: true copies the browser's unsaved values to `results`, false
  // copies `results` into the browser. It works while a form is on display, as from inside a
  // driver's Callback.
  EFI_STATUS (*BrowserCallback)(const EFI_FORM_BROWSER2_PROTOCOL* self, size_t* resultsSize,
                                char16_t* results, bool retrieve, const EFI_GUID* variableGuid,
                                const char16_t* variableName);
};
static_assert(sizeof(EFI_FORM_BROWSER2_PROTOCOL) == 16);
