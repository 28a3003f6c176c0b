// The loader that QEMU starts once OVMF has brought up the consoles. From there on the machine is
// the reference board.
#include <array>

#include "board/board.h"
#include "board/boot_mode.h"
#include "board/flash/flash_chip.h"
#include "platform/event.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/image.h"

namespace {

// Returning would let OVMF boot by itself, past the passwords.
[[noreturn]] void Halt(std::u16string_view cause, EFI_STATUS status) {
  std::array<char16_t, 160> message{};
  FormatWide(message, u"%s (%r).\r\nThe board has halted.\r\n", cause, status);
  gST->ConOut->ClearScreen(gST->ConOut);
  gST->ConOut->OutputString(gST->ConOut, message.data());
  for (;;) DelayMilliseconds(1000);
}

// QEMU hands the loader over on a file system of its own, which setup would offer as a drive.
void WithdrawLoaderVolume() {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
  if (!loaded) return;
  if (auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(loaded->DeviceHandle)) {
    UninstallProtocol(loaded->DeviceHandle, volume);
  }
}

}  // namespace

extern "C" EFI_STATUS BoardEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitPlatform(image, systemTable);
  // OVMF takes us for an operating system's loader, which gets five minutes.
  gBS->SetWatchdogTimer(0, 0, 0, nullptr);
  WithdrawLoaderVolume();
  board::ConnectAllControllers();

  const auto chip = board::FlashChip::Find();
  if (!chip) Halt(u"There is no flash chip", EFI_NOT_FOUND);
  ByteBuffer volume = chip->ReadSlot(chip->ActiveSlot());
  const bool damaged = volume.empty();
  if (damaged) volume = chip->ReadSlot(chip->OtherSlot());
  if (volume.empty()) Halt(u"Both firmware images are damaged", EFI_CRC_ERROR);
  board::ChooseBootMode(damaged);

  const EFI_STATUS status = board::PowerOn(volume);
  if (EFI_ERROR(status)) Halt(u"The setup driver did not start", status);
  board::RunBootPhase();
  Halt(u"Nothing could be booted", EFI_NOT_FOUND);
}
