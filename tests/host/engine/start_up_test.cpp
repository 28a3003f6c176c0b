#include <gmock/gmock.h>

#include "board/board.h"
#include "driver/entry.h"
#include "engine/form_browser.h"
#include "engine/hii/strings.h"
#include "engine/tables/setup_data_format.h"
#include "engine/variables/cache.h"
#include "forms/add_in_card_data.h"
#include "forms/board.h"
#include "forms/board_data.h"
#include "platform/protocol.h"
#include "platform/protocols/post_services.h"
#include "resources/strings.h"
#include "tests/firmware/storage/volume_image.h"
#include "tests/support/driver_test.h"

namespace {

using firmware::Bytes;

// A machine that already has a form browser. The driver is started by hand, without the board.
class StartUp : public BoardTest {
 protected:
  StartUp() { Handles.Install(&OtherBrowser_); }

  EFI_HANDLE LoadWith(ByteSpan setupData) {
    Bytes section = firmware::ToBytes(BytesOf(kSetupDataSectionGuid));
    firmware::Append(section, setupData);
    const firmware::FirmwareFile file{
        board::kFoyerFileGuid, EFI_FV_FILETYPE_DRIVER,
        firmware::BuildSection(EFI_SECTION_FREEFORM_SUBTYPE_GUID, section)};
    const auto* volume = Volumes.Add(firmware::BuildVolume({file}));
    return Images.NewImageHandle(volume->Location.FirmwareFile(file.Name), DriverProgram());
  }

  // The firmware unloads an image that fails, so whatever it leaves behind points into nothing.
  EFI_STATUS StartAndExpectAllOrNothing(EFI_HANDLE image) {
    const auto traces = [&] {
      return std::tuple{Handles.InterfaceCount(), Hii.Lists().size(), Hii.ListenerCount(),
                        Events.LiveEvents(), Pool.LiveBlocks()};
    };
    const auto before = traces();
    const EFI_STATUS status = FoyerEntry(image, &SystemTable);
    EXPECT_EQ(IsProtocolInstalled(POST_SERVICES_INTERFACE::kGuid), !EFI_ERROR(status));
    EXPECT_TRUE(IsProtocolInstalled(EFI_FORM_BROWSER2_PROTOCOL::kGuid));
    if (EFI_ERROR(status)) EXPECT_EQ(traces(), before);
    return status;
  }

 private:
  EFI_FORM_BROWSER2_PROTOCOL OtherBrowser_{};
};

TEST_F(StartUp, TheDriverComesUpFromTheBoardsVolumeAsTheOnlyBrowser) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);

  const auto browsers = Handles.With(EFI_FORM_BROWSER2_PROTOCOL::kGuid);
  ASSERT_EQ(browsers, Handles.With(POST_SERVICES_INTERFACE::kGuid));
  EXPECT_EQ(browsers, Handles.With(LOGO_STATUS_INTERFACE::kGuid));
  EXPECT_EQ(Handles.Get<EFI_FORM_BROWSER2_PROTOCOL>(browsers.front()), &gFormBrowser);
  EXPECT_EQ(FetchHiiString(Str::Disabled).view(), u"Disabled");
  EXPECT_EQ(CachedVariable(forms::board::Setup::kVariableIndex).size(),
            sizeof(forms::board::Setup));
}

TEST_F(StartUp, DamagedSetupDataLeavesNothingBehind) {
  EFI_HANDLE image = LoadWith(ByteSpan{forms::board::kSetupData}.first(200));
  EXPECT_EQ(StartAndExpectAllOrNothing(image), EFI_COMPROMISED_DATA);
}

TEST_F(StartUp, AMissingHiiProtocolLeavesNothingBehindAndIsNamed) {
  Handles.RemoveProtocol(EFI_HII_FONT_PROTOCOL::kGuid);
  EXPECT_EQ(StartAndExpectAllOrNothing(LoadWith(forms::board::kSetupData)), EFI_NOT_FOUND);
  EXPECT_THAT(StatusCodes.DebugLines, testing::Contains("the firmware has no HII Font protocol\n"));
}

TEST_F(StartUp, AnyAllocationMayFail) {
  // The board's own setup data would only repeat the same allocations for hundreds of controls.
  EFI_HANDLE image = LoadWith(forms::add_in_card::kSetupData);
  FailEachAllocationInOwnProcess([&] {
    const EFI_STATUS status = StartAndExpectAllOrNothing(image);
    EXPECT_TRUE(status == EFI_SUCCESS || Pool.Failures.Fired());
  });
}

}  // namespace

// A host process starts the driver under one firmware after another; what the driver located
// under the first must not be used under the second, whose pool no longer holds it.
TEST(StartUpAgain, ADriverStartedUnderAnotherFirmwareLocatesItsProtocolsAnew) {
  for (int start = 0; start < 2; ++start) {
    const auto machine = std::make_unique<firmware::Machine>();
    ASSERT_EQ(PowerOnBoard(*machine), EFI_SUCCESS);
    EXPECT_EQ(FetchHiiString(Str::Disabled).view(), u"Disabled");
  }
}
