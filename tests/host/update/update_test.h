// The reference board with a flash chip and a USB stick, and a user of the update utility.
#pragma once

#include "board/flash/flash_chip.h"
#include "platform/crc32.h"
#include "platform/protocol.h"
#include "platform/protocols/flash.h"
#include "tests/support/section_services.h"
#include "tests/support/setup_test.h"

class UpdateTest : public SetupTest {
 protected:
  using Bytes = firmware::Bytes;

  UpdateTest() {
    InstallSectionServices();
    Images.Register(AsBytes(std::string_view{"flash_driver.efi"}),
                    {.Entry = [this](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return StartImagesDriver(); },
                     .IsDriver = true});
  }

  void SetUp() override {
    ASSERT_EQ(PowerOn(), EFI_SUCCESS);
    Resident = LocateProtocol<FLASH_PROTOCOL>();
  }

  // Up to the choice of a source.
  void OpenUtility() {
    EnterAdvancedMode();
    ClickOn(u"Tools");
    Choose(u"BIOS Update Utility");
  }

  void PressTwice(std::u16string_view choice) {
    ClickOn(choice);
    ClickOn(choice);
  }

  // Whether the machine would start from the volume of `Update`.
  bool RunsUpdate() const {
    const auto chip = board::FlashChip::Find();
    const ByteBuffer active = chip->ReadSlot(chip->ActiveSlot());
    EXPECT_FALSE(active.empty());
    return SameBytes(active, ByteSpan{Update}.last(std::min(active.size(), Update.size())));
  }

  const Bytes Update = ReadBuildProduct("update.cap");
  firmware::Disk& Chip = AddRawDisk(firmware::Path::SataDrive(), FactoryChip());
  firmware::Disk& Stick = AddDisk();
  FLASH_PROTOCOL* Resident = nullptr;
  int DriverStarts = 0;

 private:
  static Bytes FactoryChip() {
    Bytes chip(board::kFirstSlotOffset + board::kFlashSlotCount * board::kFlashSlotSize);
    const ByteSpan volume = BoardVolume();
    WriteAt(
        chip, 0,
        board::FLASH_DIRECTORY{
            board::kFlashSignature, 0, {{static_cast<uint32_t>(volume.size()), Crc32(volume)}}});
    CopyBytes(MutableByteSpan{chip}.subspan(board::kFirstSlotOffset), volume);
    return chip;
  }

  // Here both drivers are the same code, so only the protocol is another.
  EFI_STATUS StartImagesDriver() {
    ++DriverStarts;
    ImagesProtocol_ = *Resident;
    return InstallProtocol(&ImagesProtocol_);
  }

  FLASH_PROTOCOL ImagesProtocol_{};
};
