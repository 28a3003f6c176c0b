// Points on which the in-process UEFI must act as real firmware does. Both machines run them.
#pragma once

#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/uefi/collation.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/hii.h"
#include "platform/variable.h"

namespace conformance {

using Expect = void (*)(bool holds, const char* claim);

inline constexpr EFI_GUID kTestGuid{
    0x5B0C7E57, 0x41D2, 0x4E6A, {0x8F, 0x13, 0x6C, 0x2A, 0x90, 0xD4, 0x7B, 0x35}};

// One language with one string.
struct [[gnu::packed]] SmallPackageList {
  static constexpr uint32_t kStringsOffset = sizeof(EFI_HII_STRING_PACKAGE_HDR) + sizeof("en-US");

  EFI_HII_PACKAGE_LIST_HEADER Header{kTestGuid, sizeof(SmallPackageList)};
  EFI_HII_STRING_PACKAGE_HDR Strings{{kStringsOffset + 2 + sizeof(u"E"), EFI_HII_PACKAGE_STRINGS},
                                     kStringsOffset,
                                     kStringsOffset,
                                     {},
                                     1};
  char Language[sizeof("en-US")] = "en-US";
  uint8_t Block = EFI_HII_SIBT_STRING_UCS2;
  char16_t Name[2] = u"E";
  uint8_t LastBlock = EFI_HII_SIBT_END;
  EFI_HII_PACKAGE_HEADER End{sizeof(EFI_HII_PACKAGE_HEADER), EFI_HII_PACKAGE_END};
};

inline void CheckHandles(Expect expect) {
  int instance = 0;
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, &instance, kTestGuid);
  expect(InstallProtocol(handle, &instance, kTestGuid) == EFI_INVALID_PARAMETER,
         "a handle takes a protocol once");

  bool told = false;
  void* registration = nullptr;
  void* found = nullptr;
  const Event listener = Event::OnProtocol(kTestGuid, SetFlagOnEvent, &told, &registration);
  expect(!told, "a new listener is not told of old instances");
  gBS->LocateProtocol(&kTestGuid, registration, &found);
  expect(found == &instance, "a new listener can find old instances");
  expect(gBS->CheckEvent(listener.get()) == EFI_INVALID_PARAMETER,
         "an event with a signal function cannot be checked");

  UninstallProtocol(handle, &instance, kTestGuid);
  expect(gBS->HandleProtocol(handle, &kTestGuid, &found) == EFI_INVALID_PARAMETER,
         "a handle goes with its last protocol");
}

inline void CheckVariables(Expect expect) {
  const uint16_t value = 1;
  WriteVariable(u"V", kTestGuid, kStoredRuntime, BytesOf(value));
  expect(WriteVariable(u"V", kTestGuid, kStoredBootOnly, BytesOf(value)) == EFI_INVALID_PARAMETER,
         "a variable's attributes cannot change");
  expect(WriteVariable(u"V", kTestGuid, kStoredBootOnly, {}) == EFI_INVALID_PARAMETER,
         "deleting with other attributes is refused");

  uint32_t attributes = 0;
  size_t size = 0;
  gRT->GetVariable(u"V", &kTestGuid, &attributes, &size, nullptr);
  expect(size == sizeof(value) && attributes == kStoredRuntime,
         "asking for the size gives the attributes too");
  WriteVariable(u"V", kTestGuid, 0, {});
  expect(WriteVariable(u"V", kTestGuid, 0, {}) == EFI_NOT_FOUND, "a variable is deleted only once");
}

inline void CheckStrings(Expect expect) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  const SmallPackageList packages;
  EFI_HII_HANDLE list = nullptr;
  EFI_HII_HANDLE twin = nullptr;
  expect(database->NewPackageList(database, &packages.Header, nullptr, &list) == EFI_SUCCESS,
         "a package list is accepted");
  expect(
      database->NewPackageList(database, &packages.Header, nullptr, &twin) == EFI_INVALID_PARAMETER,
      "a driver's lists need GUIDs of their own");

  char16_t text[8];
  const auto get = [&](const char* language, EFI_STRING_ID id) {
    size_t size = sizeof(text);
    return strings->GetString(strings, language, list, id, text, &size, nullptr);
  };
  expect(get("EN-us", 1) == EFI_SUCCESS, "the case of a language does not matter");
  expect(get("en", 1) == EFI_INVALID_LANGUAGE, "a language must match in full");
  expect(get("fr-FR", 1) == EFI_INVALID_LANGUAGE, "a missing translation is told apart");
  expect(get("en-US", 2) == EFI_NOT_FOUND, "a missing string is not found");
  expect(strings->SetString(strings, list, 2, "en-US", u"x", nullptr) == EFI_NOT_FOUND,
         "SetString makes no new id");

  EFI_STRING_ID id = 0;
  strings->NewString(strings, list, &id, "fr-FR", u"F", u"oui", nullptr);
  expect(id == 2 && get("fr-FR", id) == EFI_SUCCESS, "NewString adds a language");
  expect(get("en-US", id) == EFI_SUCCESS && text[0] == 0,
         "a new string is empty in the other languages");
  database->RemovePackageList(database, list);
}

inline void CheckConfigStrings(Expect expect) {
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const char16_t* progress = nullptr;
  uint8_t block[4]{};
  const auto store = [&](size_t& size) {
    return routing->ConfigToBlock(routing, u"GUID=00&NAME=00&PATH=00&OFFSET=1&WIDTH=2&VALUE=AB",
                                  block, &size, &progress);
  };
  size_t size = 2;
  expect(store(size) == EFI_BUFFER_TOO_SMALL && size == 3, "ConfigToBlock says how much it needs");
  size = sizeof(block);
  expect(store(size) == EFI_SUCCESS && size == 2, "ConfigToBlock gives the index of its last byte");

  PoolPtr<char16_t> answer;
  routing->BlockToConfig(routing, u"GUID=00&NAME=00&PATH=00&OFFSET=1&WIDTH=2", block, sizeof(block),
                         OutPtr(answer), &progress);
  expect(ViewOf(answer.get()).ends_with(u"&WIDTH=2&VALUE=00ab"),
         "values are lower case with the last byte first");
}

inline void CheckText(Expect expect) {
  auto* collation = LocateProtocol<EFI_UNICODE_COLLATION_PROTOCOL>();
  expect(collation->MetaiMatch(collation, u"Bios7.CAP", u"b*[0-9].c?p") &&
             !collation->MetaiMatch(collation, u"a.cap", u"*.ca"),
         "patterns match whole names in any case");

  const auto* font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  PoolPtr<EFI_IMAGE_OUTPUT> image;
  PoolPtr<EFI_HII_ROW_INFO> rows;
  size_t rowCount = 0;
  font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP, u"abc", nullptr, OutPtr(image), 0, 0,
                      OutPtr(rows), &rowCount, nullptr);
  expect(rowCount == 1 && rows->LineWidth == 3 * EFI_GLYPH_WIDTH &&
             rows->LineHeight == EFI_GLYPH_HEIGHT,
         "the system font has narrow glyphs");
  if (image) FreePoolBlock(image->Image.Bitmap);
}

// The console lays its text out for a mode of the display that it chooses as it starts there, and
// sets that mode again whenever its own text mode changes.
inline void CheckConsoleOnDisplay(Expect expect) {
  EFI_HANDLE display = nullptr;
  for (EFI_HANDLE handle : LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid)) {
    if (HandleHasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) display = handle;
  }
  auto* output = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* const console = gST->ConOut;
  if (!output || output->Mode->MaxMode < 2) {
    expect(false, "there is a display with two modes");
    return;
  }
  const uint32_t own = output->Mode->Mode;
  const size_t text = static_cast<size_t>(console->Mode->Mode);
  const uint32_t other = own == 0 ? 1 : 0;

  output->SetMode(output, other);
  gBS->DisconnectController(display, nullptr, nullptr);
  gBS->ConnectController(display, nullptr, nullptr, true);
  output = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
  expect(output->Mode->Mode == own, "the console sets a mode of its own as it starts");

  output->SetMode(output, other);
  const size_t started = static_cast<size_t>(console->Mode->Mode);
  console->SetMode(console, started);
  expect(output->Mode->Mode == other, "the same text mode again keeps the display's mode");
  // Both consoles have 80 x 25 as mode 0 and 100 x 31 as mode 2.
  console->SetMode(console, started == 0 ? 2 : 0);
  expect(output->Mode->Mode == own, "another text mode brings the console's display mode back");
  console->SetMode(console, text);
  output->SetMode(output, own);
}

inline void CheckBehaviour(Expect expect) {
  CheckHandles(expect);
  CheckVariables(expect);
  CheckStrings(expect);
  CheckConfigStrings(expect);
  CheckText(expect);
  CheckConsoleOnDisplay(expect);
}

}  // namespace conformance
