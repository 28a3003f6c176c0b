#include "platform/hob.h"

#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;
using HobTest = FirmwareTest;

TEST_F(HobTest, FindsTheBootModeAndEachHobOfAType) {
  Hobs.SetBootMode(BOOT_ON_FLASH_UPDATE);
  Hobs.AddGuidHob(kZeroGuid, Bytes(3));
  Hobs.Add(EFI_HOB_TYPE_CPU, Bytes(8));
  Hobs.AddGuidHob(kZeroGuid, Bytes(16));
  EXPECT_EQ(GetBootMode(), BOOT_ON_FLASH_UPDATE);

  std::vector<int> lengths;
  for (const auto* hob = GetHobList(); (hob = FindNextHob(EFI_HOB_TYPE_GUID_EXTENSION, hob));)
    lengths.push_back(hob->HobLength);
  EXPECT_EQ(lengths, (std::vector{32, 40}));
}

TEST_F(HobTest, AMissingListMeansANormalBoot) {
  Hobs.SetBootMode(BOOT_IN_RECOVERY_MODE);
  Tables.Install(&kHobListGuid, nullptr);
  EXPECT_EQ(GetBootMode(), BOOT_WITH_FULL_CONFIGURATION);
  EXPECT_EQ(FindNextCapsuleHob(GetHobList()), nullptr);
}

TEST_F(HobTest, AHobShorterThanItsHeaderEndsTheWalk) {
  for (const uint16_t length : {0, 4}) {
    const EFI_HOB_GENERIC_HEADER list[] = {{EFI_HOB_TYPE_HANDOFF, 8},
                                           {EFI_HOB_TYPE_CPU, length},
                                           {EFI_HOB_TYPE_FV, 8},
                                           {EFI_HOB_TYPE_END_OF_HOB_LIST, 8}};
    EXPECT_EQ(FindNextHob(EFI_HOB_TYPE_FV, list), nullptr);
    EXPECT_EQ(FindNextHob(EFI_HOB_TYPE_CPU, list), nullptr);
  }
}

}  // namespace
