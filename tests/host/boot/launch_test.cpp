/*
 * Launches boot options, device paths and named files in simulated firmware, and checks the
 * status, the loaders that started, the screen they found and what the user is told. A test puts
 * loader images on simulated disks, writes option variables and reloads them, then calls a launch
 * function directly. Each image carries a number, and Booted lists those numbers in the order of
 * the starts, while OnStart runs a check at the moment a loader starts. The later tests cover
 * driver health: the repair that a failed launch asks for, and the setup page that lists drivers
 * and repairs their controllers.
 */
#include "post/boot/launch.h"

#include "engine/driver_health.h"
#include "engine/hii/strings.h"
#include "engine/tables/tables.h"
#include "platform/uefi/image.h"
#include "platform/uefi/usb.h"
#include "post/logo/picture_drawing.h"
#include "resources/strings.h"
#include "tests/host/boot/boot_test.h"
#include "tests/support/health_driver.h"
#include "textui/console.h"

namespace {

class LaunchTest : public BootTest {
 protected:
  // Start runs before the test body, so options written in the body reach the boot code only
  // through Reload. Tests that launch a bare path or a file name do without it.
  void SetUp() override { Start(); }

  // The empty second argument means that the loader gets no load options, so these launches are
  // about the path alone.
  static EFI_STATUS Launch(const Path& path) {
    return LaunchDevicePath(path.Get(), {}, BootErrors::Reported);
  }
};

// What a loader finds as it starts.
struct LoaderScreen {
  gfx::PictureSize Display;
  // ConsoleSize is filled rows first, while PictureSize is filled width first: {31, 100} is 31
  // rows of 100 columns, printed below as 100 x 31.
  ConsoleSize Console;

  bool operator==(const LoaderScreen&) const = default;
  // GoogleTest finds this by argument-dependent lookup and prints both sizes when a match fails,
  // where it would otherwise dump raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const LoaderScreen& screen) {
    return out << screen.Display.Width << " x " << screen.Display.Height << " with "
               << screen.Console.Columns << " x " << screen.Console.Rows << " cells";
  }
};

TEST_F(LaunchTest, ALoaderGetsItsOptionsAndTheLogosResolution) {
  const Bytes arguments = firmware::TerminatedBytes(u"quiet");
  Esp.Files.Put(u"\\a.efi", NewLoader(0, EFI_SUCCESS));
  SetOption(0, LoadOptionBytes(u"A", Esp.Location.File(u"\\a.efi"), LOAD_OPTION_ACTIVE, arguments));
  Reload();
  bool readyToBoot = false;
  // The event belongs to the ready-to-boot group, so signalling the group sets the flag. It is
  // checked inside OnStart, because a check after the boot could not tell whether the signal came
  // before the loader.
  const Event group = Event::OnGroup(kEventReadyToBootGuid, SetFlagOnEvent, &readyToBoot);
  std::vector<LoaderScreen> found;
  OnStart = [&] {
    EXPECT_TRUE(readyToBoot);
    EXPECT_EQ(Events.Tpl(), TPL_APPLICATION);
    found.push_back({{Display.Width(), Display.Height()}, {Console.Rows(), Console.Columns()}});
  };

  // The launch is called at a raised task priority. The loader must still run at TPL_APPLICATION,
  // and the caller must get TPL_CALLBACK back afterwards. The guard lives to the end of the test,
  // so the boots in the loop start from the same level.
  const ScopedTpl caller{TPL_CALLBACK};
  const PostState before = gPostState;
  EXPECT_EQ(BootOptionByNumber(0), EFI_SUCCESS);
  EXPECT_EQ(Images.Started.back().LoadOptions, arguments);
  EXPECT_EQ(Events.Tpl(), TPL_CALLBACK);
  EXPECT_EQ(gPostState, before);
  // No option 1 was written, so the number itself is not found and no loader starts.
  EXPECT_EQ(BootOptionByNumber(1), EFI_NOT_FOUND);

  // The console, started again for the logo's mode, comes back in its own, 1024 x 768, and
  // brings that back with each new text mode.
  const struct {
    gfx::PictureSize Logo;
    ConsoleSize Console;
  } cases[] = {{{800, 600}, {31, 100}}, {{640, 480}, {25, 80}}, {{1280, 1024}, {31, 100}}};
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << each.Logo.Width << " x " << each.Logo.Height);
    gLogoResolution = each.Logo;
    // Drops what earlier boots recorded, so that the match below sees exactly the two starts of
    // this case.
    found.clear();
    EXPECT_EQ(BootOptionByNumber(0), EFI_SUCCESS);
    EXPECT_EQ(BootOptionByNumber(0), EFI_SUCCESS);
    const LoaderScreen expected{each.Logo, each.Console};
    EXPECT_THAT(found, ElementsAre(expected, expected));
    // Once is enough: starting the console again would only bring its own mode back.
    EXPECT_EQ(ConsoleDriver.Starts, 1 + static_cast<size_t>(&each - cases));
  }
}

// The end of setup resets the console, which brings its first mode back: the loader that Continue
// Booting starts finds what any other finds.
TEST_F(LaunchTest, ALoaderAfterAResetOfTheConsoleFindsTheModeThatFillsTheLogo) {
  Esp.Files.Put(u"\\a.efi", NewLoader(0, EFI_SUCCESS));
  SetOption(0, LoadOptionBytes(u"A", Esp.Location.File(u"\\a.efi"), LOAD_OPTION_ACTIVE));
  Reload();
  std::vector<LoaderScreen> found;
  OnStart = [&] {
    found.push_back({{Display.Width(), Display.Height()}, {Console.Rows(), Console.Columns()}});
  };
  gLogoResolution = {800, 600};
  EXPECT_EQ(BootOptionByNumber(0), EFI_SUCCESS);
  // The reset changes the screen while gLogoResolution stays the same. A launch that only compared
  // the wanted resolution with the last one it had set would skip the second change, and the
  // loader would find the console's first mode.
  gST->ConOut->Reset(gST->ConOut, false);
  EXPECT_EQ(BootOptionByNumber(0), EFI_SUCCESS);
  const LoaderScreen expected{{800, 600}, {31, 100}};
  EXPECT_THAT(found, ElementsAre(expected, expected));
}

// If the launch cannot get the memory it needs before the start, it gives up instead of starting
// the loader unannounced.
TEST_F(LaunchTest, NoLoaderStartsWithoutTheReadyToBootSignal) {
  Esp.Files.Put(u"\\a.efi", NewLoader(0, EFI_SUCCESS));
  const PostState before = gPostState;
  // Fails the first pool allocation that follows, and only that one, so the same launch succeeds
  // when it is repeated below.
  Pool.Failures.FailNth(1);
  EXPECT_EQ(Launch(Esp.Location.File(u"\\a.efi")), EFI_OUT_OF_RESOURCES);
  EXPECT_THAT(Booted, IsEmpty());
  // The state must be put back on this early way out too, not only after a loader has returned.
  EXPECT_EQ(gPostState, before);
  EXPECT_EQ(Launch(Esp.Location.File(u"\\a.efi")), EFI_SUCCESS);
}

// The default file is on the disk throughout. A path with a file node that leads nowhere still
// fails, while the bare volume and the short form, a lone partition node matched by its GUID, both
// start loader 7.
TEST_F(LaunchTest, OnlyAPathThatNamesNoFileFallsBackToTheDefaultFile) {
  Esp.Files.Put(EFI_REMOVABLE_MEDIA_FILE_NAME, NewLoader(7, EFI_SUCCESS));
  EXPECT_EQ(Launch(Esp.Location.File(u"\\missing.efi")), EFI_NOT_FOUND);
  EXPECT_EQ(Launch(Esp.Location), EFI_SUCCESS);
  EXPECT_EQ(Launch(Path{}.Partition(1, kPartition)), EFI_SUCCESS);
  EXPECT_THAT(Booted, ElementsAre(7, 7));
}

TEST_F(LaunchTest, AUsbDeviceIsFoundByItsClassOrSerialNumber) {
  firmware::Disk& stick = AddDisk(Path::UsbDrive());
  stick.Files.Put(EFI_REMOVABLE_MEDIA_FILE_NAME, NewLoader(7, EFI_SUCCESS));
  // In UEFI, opening a protocol BY_DRIVER records the agent as the driver that manages the
  // controller. Here the test's own image takes that role for the stick.
  void* diskIo = nullptr;
  gBS->OpenProtocol(stick.Handle(), &EFI_DISK_IO_PROTOCOL::kGuid, &diskIo, ImageHandle,
                    stick.Handle(), EFI_OPEN_PROTOCOL_BY_DRIVER);
  // Only the three functions assigned below exist; the other pointers stay null, so the launch can
  // identify the device with nothing else.
  EFI_USB_IO_PROTOCOL usb{};
  usb.UsbGetDeviceDescriptor = [](auto*, EFI_USB_DEVICE_DESCRIPTOR* device) {
    device->IdVendor = 0x1234;
    device->IdProduct = 0x5678;
    // The index of the string descriptor that holds the serial number. In USB an index of 0 means
    // that there is none, so it must not be 0.
    device->StrSerialNumber = 3;
    return EFI_SUCCESS;
  };
  usb.UsbGetSupportedLanguages = [](auto*, uint16_t** languages, uint16_t* size) {
    // Static, because the caller receives a pointer to it and reads it after the function has
    // returned.
    static uint16_t english = 0x409;
    *languages = &english;
    *size = sizeof(english);
    return EFI_SUCCESS;
  };
  // Answers "AB" for any language and index. Release gives up ownership, as the UEFI protocol
  // makes the caller free the string.
  usb.UsbGetStringDescriptor = [](auto*, auto, auto, char16_t** text) {
    *text = WideString::Copy(u"AB").Release();
    return EFI_SUCCESS;
  };
  Handles.Install(&usb, stick.Handle());

  // The stick has no \gone.efi, so a success shows that a class node leads to the default file
  // even when a file node follows it.
  const auto byClass = [](const Bytes& fields) {
    return Launch(Path{}.Node(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP, fields).File(u"\\gone.efi"));
  };
  // The node holds the interface number, vendor and product, then the characters of the serial
  // number without a terminator.
  const auto bySerial = [](const Numbers& fields) {
    return Launch(Path{}.Node(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP, AsBytes(fields)));
  };
  const size_t images = Images.LoadedCount();
  // The bytes are little-endian: 0x34, 0x12 is vendor 0x1234. 0xFFFF matches any product and 0xFF
  // any class or protocol. The next line asks for vendor 0x1235, and the one after it has a node
  // too short to hold the fields.
  EXPECT_EQ(byClass({0x34, 0x12, 0xFF, 0xFF, 0xFF, 0, 0xFF}), EFI_SUCCESS);
  EXPECT_EQ(byClass({0x35, 0x12, 0xFF, 0xFF, 0xFF, 0, 0xFF}), EFI_NOT_FOUND);
  EXPECT_EQ(byClass({0x34, 0x12}), EFI_NOT_FOUND);
  // The whole serial number has to match: "A" is only the beginning of "AB", and "ABC" goes on
  // past its end.
  EXPECT_EQ(bySerial({0, 0x1234, 0x5678, u'A', u'B'}), EFI_SUCCESS);
  EXPECT_EQ(bySerial({0, 0x1234, 0x5678, u'A'}), EFI_NOT_FOUND);
  EXPECT_EQ(bySerial({0, 0x1234, 0x5678, u'A', u'B', u'C'}), EFI_NOT_FOUND);
  // Every image that these launches loaded has been unloaded again, so none is left behind by a
  // search.
  EXPECT_EQ(Images.LoadedCount(), images);
}

TEST_F(LaunchTest, AFileNameIsTriedOnEachVolumeUntilOneSucceeds) {
  Esp.Files.Put(u"\\Shell.efi", NewLoader(1, EFI_ABORTED));
  AddDisk(Path::UsbDrive(0));
  // The two disks with a working Shell.efi appear only while the first loader runs, and the guard
  // keeps the second loader from adding them again. Loader 2 can start only if the search notices
  // volumes that came after it began. Loader 3 is not reached, since 2 succeeds.
  OnStart = [&] {
    if (Booted.size() > 1) return;
    AddDisk(Path::UsbDrive(1)).Files.Put(u"\\Shell.efi", NewLoader(2, EFI_SUCCESS));
    AddDisk(Path::UsbDrive(2)).Files.Put(u"\\Shell.efi", NewLoader(3, EFI_SUCCESS));
  };
  EXPECT_EQ(BootShortFormDevicePath(u"\\Shell.efi"), EFI_SUCCESS);
  EXPECT_THAT(Booted, ElementsAre(1, 2));
  EXPECT_EQ(BootFirmwareVolumeFile(kPartition), EFI_NOT_FOUND);
  EXPECT_EQ(Reports(kMajorError, 0x03051002), 0U);
}

// Whichever way a boot starts, and however it ends, it was the next boot that BootNext asked for.
// A program that setup runs as a tool returns to setup, and the boot that BootNext asked for is
// still to come: it finds BootNext as it starts, and leaves it.
TEST_F(LaunchTest, AnyBootUsesUpBootNextButASetupToolLeavesIt) {
  AddOption(1, EFI_SUCCESS);
  AddOption(2, EFI_SUCCESS);
  AddOption(3, EFI_ABORTED);
  // Partition 9 is on no disk, so this option exists but its file cannot be found.
  SetOption(4, LoadOptionBytes(u"Gone", Path{}.Partition(9).File(u"\\a.efi")));
  Esp.Files.Put(u"\\shell.efi", NewLoader(9, EFI_SUCCESS));
  Reload();
  std::vector<bool> found;
  // Records whether BootNext still existed when the loader started. Looking only after the boot
  // would not show that it is used up before the start.
  OnStart = [&] { found.push_back(!Global(kBootNextName).empty()); };
  // The names are separated by a bar and tried from the left: gone.efi is nowhere, so shell.efi
  // starts.
  const SETUP_SPECIAL_CONTROL shell{.Targets = u"gone.efi|shell.efi", .Flags = kSpecialBootsByName};
  const SETUP_SPECIAL_CONTROL file{.Guid = kPartition, .Flags = kSpecialBootsFile};
  struct Case {
    const char* Way;
    std::function<EFI_STATUS()> Boot;
    bool UsesUp;
  };
  const Case cases[] = {
      {"a menu, a tile or a row", [] { return BootDeviceByIndex(0); }, true},
      {"a hot key", [] { return BootOptionByNumber(1); }, true},
      {"a loader that returns", [] { return BootOptionByNumber(3); }, true},
      {"a file that is gone", [] { return BootOptionByNumber(4); }, true},
      {"the shell of the boot flow", [] { return BootShortFormDevicePath(u"\\shell.efi"); }, true},
      {"no option at all", [] { return BootOptionByNumber(5); }, false},
      {"the shell from setup", [&] { return BootNamedFile(shell); }, false},
      {"a tool that is not there", [&] { return BootNamedFile(file); }, false},
  };
  for (const Case& test : cases) {
    // BootNext asks for option 2, which none of these ways boots. No 2 in Booted therefore shows
    // that the variable is used up without being followed.
    SetGlobal(kBootNextName, BytesOf(uint16_t{2}));
    found.clear();
    test.Boot();
    EXPECT_EQ(Global(kBootNextName).empty(), test.UsesUp) << test.Way;
    // The expected list takes its length from the starts that happened, so a way that starts no
    // loader passes with an empty list, and otherwise each loader must have seen the same.
    EXPECT_EQ(found, std::vector<bool>(found.size(), !test.UsesUp)) << test.Way;
  }
  // Index 0 is option 1, so the first two ways both start 1. Then come 3 and the shell from the
  // boot flow, and the shell from setup. The absent file, the absent option and the absent tool
  // add nothing.
  EXPECT_THAT(Booted, ElementsAre(1, 1, 3, 9, 9));
}

// The boot order goes on with its next option, while a user who chose the option learns why the
// machine is still here. The log names the option either way.
TEST_F(LaunchTest, AFailedBootIsExplainedToTheUserWhoChoseIt) {
  AddOption(0, EFI_SUCCESS);
  AddOption(1, EFI_ABORTED);
  SetOption(2, LoadOptionBytes(u"Gone", Path{}.Partition(9).File(u"\\a.efi")));
  // With this order the device index equals the option number.
  SetBootOrder({0, 1, 2});
  Reload();
  struct Case {
    const char* Way;
    std::function<EFI_STATUS()> Boot;
    std::u16string Message;  // Empty for none.
    std::string Logged;
  };
  // BootDeviceByIndex counts as the user's choice unless told InTurn, and BootOptionByNumber
  // counts as in turn unless told Chosen. The cases pair each default with its opposite.
  const Case cases[] = {
      {"a menu that boots", [] { return BootDeviceByIndex(0); }, u"", ""},
      {"a menu", [] { return BootDeviceByIndex(1); }, u"Option 1 could not be booted (Aborted).",
       "boot: Option 1 (Boot0001) did not boot: Aborted\n"},
      {"a row, for a partition that is gone", [] { return BootDeviceByIndex(2); },
       u"Gone could not be booted (Not Found).", "boot: Gone (Boot0002) did not boot: Not Found\n"},
      {"a hot key", [] { return BootOptionByNumber(1, {}, BootRequest::Chosen); },
       u"Option 1 could not be booted (Aborted).",
       "boot: Option 1 (Boot0001) did not boot: Aborted\n"},
      {"the boot order", [] { return BootOptionByNumber(1); }, u"",
       "boot: Option 1 (Boot0001) did not boot: Aborted\n"},
      {"the devices after the one chosen", [] { return BootDeviceByIndex(2, BootRequest::InTurn); },
       u"", "boot: Gone (Boot0002) did not boot: Not Found\n"},
  };
  for (const Case& test : cases) {
    StatusCodes.Clear();
    // The transcript grows over all cases, so only the part written from here on is searched for a
    // message.
    const size_t shown = Console.Transcript.size();
    // Queued before the boot, because the message waits for its key inside the call.
    if (!test.Message.empty()) Answer(test.Message);
    test.Boot();
    const std::u16string transcript = Console.Transcript.substr(shown);
    EXPECT_EQ(transcript.find(u"could not be booted") != std::u16string::npos,
              !test.Message.empty())
        << test.Way;
    // The bool counts as 1 or 0: a failed boot must log its line exactly once, not once for the
    // log and again for the message.
    EXPECT_EQ(std::ranges::count(StatusCodes.DebugLines, test.Logged), !test.Logged.empty())
        << test.Way;
  }
  // A key left over would mean that an expected message did not come up.
  EXPECT_TRUE(Keyboard.Done());
}

// The loader's file appears only when the driver repairs the disk, so a success proves that the
// launch failed, asked for the repair and then tried again.
TEST_F(LaunchTest, ABootDeviceThatNeedsRepairIsRepairedAndTriedAgain) {
  HealthDriver driver{*this};
  driver.Manage(Esp.Handle(), EfiDriverHealthStatusRepairRequired);
  driver.OnRepair = [&] { Esp.Files.Put(u"\\a.efi", NewLoader(1, EFI_SUCCESS)); };
  EXPECT_EQ(Launch(Esp.Location.File(u"\\a.efi")), EFI_SUCCESS);

  // The first repair left the controller healthy, so its state is set again, and this time the
  // repair does not cure it. The file is put in place all the same, yet the launch is not repeated
  // and returns its first error.
  driver.Controllers[Esp.Handle()] = driver.AfterRepair = EfiDriverHealthStatusRepairRequired;
  driver.OnRepair = [&] { Esp.Files.Put(u"\\b.efi", NewLoader(2, EFI_SUCCESS)); };
  EXPECT_EQ(Launch(Esp.Location.File(u"\\b.efi")), EFI_NOT_FOUND);
  EXPECT_THAT(Booted, ElementsAre(1));
}

// Each of the first two drivers manages the other's handle. A search that follows drivers to the
// handles they sit on would go round between them for ever unless it remembers where it has been.
TEST_F(LaunchTest, DriversThatUseEachOtherDoNotHangTheRepair) {
  HealthDriver first{*this};
  HealthDriver second{*this};
  HealthDriver device{*this};
  const Path path = Path::SataDrive(1);
  Handles.InstallPath(Path::SataDrive(2), first.Handle);
  Handles.InstallPath(Path::SataDrive(3), second.Handle);
  Handles.InstallPath(path, device.Handle);
  first.Manage(second.Handle, EfiDriverHealthStatusHealthy);
  second.Manage(first.Handle, EfiDriverHealthStatusHealthy);
  // This only makes the driver report a state for the handle. Without what Manage sets up in
  // addition, the controller is not accepted for repair.
  device.Controllers[device.Handle] = EfiDriverHealthStatusRepairRequired;
  EXPECT_EQ(RepairBootDeviceController(path.Get()), EFI_UNSUPPORTED);

  device.Manage(device.Handle, EfiDriverHealthStatusRepairRequired);
  EXPECT_EQ(RepairBootDeviceController(path.Get()), EFI_SUCCESS);
}

class HealthPageTest : public LaunchTest {
 protected:
  // A setup variable's position in the table is also its index in the cache, so the iterator's
  // distance from the start selects the cached value.
  static uint16_t ControllerCount() {
    const auto variables = GetSetupVariables();
    const auto count = std::ranges::find(variables, u"DrvHealthCtrlCnt", &SETUP_VARIABLE::NameView);
    return ToNumbers(CachedVariable(count - variables.begin())).at(0);
  }

  // UpdateDriverHealthCount(0) makes the first driver, Driver, the one whose controllers the page
  // lists. It runs after Manage so that the count includes the controller. ASSERT_EQ needs a
  // function that returns void.
  void Select(EFI_DRIVER_HEALTH_STATUS health) {
    Driver.Manage(Esp.Handle(), health);
    ASSERT_EQ(UpdateDriverHealthCount(0), EFI_SUCCESS);
  }

  HealthDriver Driver{*this, u"Disk driver"};
  SETUP_CONTROL Entry;
};

TEST_F(HealthPageTest, ListsDriversAndControllersAndRepairsThem) {
  // A second driver that has no name, listed at index 1 under a text made from its handle. Index 2
  // is past the end and yields no text.
  const HealthDriver nameless{*this};
  // The message is a string of the firmware's own, "Enter Setup", which the repair must show and
  // have answered.
  Driver.Messages = {{gModuleHiiHandle, static_cast<EFI_STRING_ID>(Str::EnterSetup), 0}};
  Select(EfiDriverHealthStatusRepairRequired);
  EXPECT_EQ(BuildDriverHealthEntryText(0).view(), u"Disk driver     Failed");
  EXPECT_TRUE(BuildDriverHealthEntryText(1).view().starts_with(u"Driver At Handle "));
  EXPECT_FALSE(BuildDriverHealthEntryText(2));
  EXPECT_EQ(ControllerCount(), 1);
  EXPECT_EQ(GetHealthControllerName(0).view(), u"Model X       Repair Required");

  Answer(u"Enter Setup");
  RepairHealthController(Entry, 0);
  EXPECT_TRUE(Keyboard.Done());
  EXPECT_EQ(GetHealthControllerName(0).view(), u"Model X       Healthy");
  // There is no driver 2, and the count falls to 0 instead of keeping the last driver's
  // controllers.
  UpdateDriverHealthCount(2);
  EXPECT_EQ(ControllerCount(), 0);
}

TEST_F(HealthPageTest, AControllerThatNeedsConfigurationLeadsToItsForm) {
  OpenSetup();
  SETUP_PAGE* page = *std::ranges::find_if(GetPages(), &SETUP_PAGE::IsPresent);
  // Hidden at first, so that the check at the end shows that the repair makes the page visible as
  // well as naming it as the destination.
  page->Flags |= kPageHidden;
  Driver.Form = page->HiiHandle;
  // The repair ends in a state that asks for configuration, which must be followed up in the same
  // call.
  Driver.AfterRepair = EfiDriverHealthStatusConfigurationRequired;
  Select(EfiDriverHealthStatusRepairRequired);
  RepairHealthController(Entry, 0);
  EXPECT_EQ(Entry.DestinationPage, page->PageId);
  EXPECT_FALSE(page->Has(kPageHidden));
}

TEST_F(HealthPageTest, ReconnectingAndRebootingAreConfirmedFirst) {
  Select(EfiDriverHealthStatusReconnectRequired);
  // Esc refuses, and nothing is disconnected. Enter accepts below, and the controller is
  // disconnected once.
  Answer(u"Proceed with Reconnecting", SCAN_ESC);
  RepairHealthController(Entry, 0);
  EXPECT_THAT(Drivers.Disconnected, IsEmpty());
  Keyboard.Type(u'\r');
  RepairHealthController(Entry, 0);
  EXPECT_THAT(Drivers.Disconnected, ElementsAre(Esp.Handle()));

  // A second controller of the same driver still needs repair. Confirming the reboot for the first
  // repairs this one before the machine resets.
  EFI_HANDLE other = Handles.InstallPath(Path::SataDrive(1));
  Driver.Manage(other, EfiDriverHealthStatusRepairRequired);
  Select(EfiDriverHealthStatusRebootRequired);
  Answer(u"Reboot");
  EXPECT_EQ(Run([&] { RepairHealthController(Entry, 0); }), Ending::Reset);
  EXPECT_EQ(Driver.Controllers[other], EfiDriverHealthStatusHealthy);
}

}  // namespace
