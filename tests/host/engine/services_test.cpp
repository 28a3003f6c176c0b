#include "engine/controller_name.h"
#include "engine/device_path_text.h"
#include "engine/setup_services.h"
#include "engine/status_code.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/status_code.h"
#include "platform/uefi/storage.h"
#include "tests/host/engine/engine_test.h"

namespace {

using firmware::Path;
using Settings = forms::board::Setup;
using Services = EngineTest;

TEST_F(Services, OtherDriversEditTheCacheItselfAlsoAfterASave) {
  ASSERT_EQ(InstallSetupServices(), EFI_SUCCESS);
  ASSERT_EQ(InstallSetupServices(), EFI_SUCCESS) << "setup is entered a second time";
  const auto* services = LocateProtocol<SETUP_SERVICES_INTERFACE>();
  void* data = nullptr;
  size_t size = 0;
  EXPECT_EQ(services->FindCachedVariable(u"Setu", &Settings::kGuid, &data, &size), EFI_NOT_FOUND);
  ASSERT_EQ(services->FindCachedVariable(u"Setup", &Settings::kGuid, &data, &size), EFI_SUCCESS);

  for (const uint8_t value : {1, 2}) {
    static_cast<Settings*>(data)->FastBoot = value;
    ASSERT_EQ(services->WriteVariableByIndex(Settings::kVariableIndex, data, size), EFI_SUCCESS);
    EXPECT_EQ(Variables.Value<Settings>(Settings::kName, Settings::kGuid).value().FastBoot, value);
  }
  SETUP_VARIABLE_TABLES tables{};
  ASSERT_EQ(services->GetVariableTables(&tables), EFI_SUCCESS);
  EXPECT_EQ(tables.Cache[Settings::kVariableIndex].Data, data);
  EXPECT_EQ(tables.Cache[Settings::kVariableIndex].Size, sizeof(Settings));
}

TEST_F(Services, DebugTextIsCutWithANote) {
  Handles.RemoveProtocol(EFI_STATUS_CODE_PROTOCOL::kGuid);
  EXPECT_EQ(DebugPrint("nobody listens"), EFI_NOT_FOUND);

  static std::string reported;
  const EFI_STATUS_CODE_PROTOCOL sink{
      [](uint32_t, uint32_t, uint32_t, const EFI_GUID*, const EFI_STATUS_CODE_DATA* data) {
        // A listener may copy all that the header declares.
        const auto* start = reinterpret_cast<const uint8_t*>(data);
        const Bytes copy(start, start + data->HeaderSize + data->Size);
        reported = reinterpret_cast<const char*>(ReadAt<uintptr_t>(copy, 24).value());
        return EFI_SUCCESS;
      }};
  Handles.Install(&sink);
  const std::string longest(2006, 'x');
  ASSERT_EQ(DebugPrint("%a", longest.c_str()), EFI_SUCCESS);
  EXPECT_EQ(reported, longest);
  ASSERT_EQ(DebugPrint("%a!", longest.c_str()), EFI_SUCCESS);
  EXPECT_EQ(reported, longest.substr(0, 1978) + "... DEBUG BUFFER OVERFLOW!!!\n");
}

TEST_F(Services, ADeviceIsDescribedByItsLastTellingNode) {
  const Path controller = Path{}.PciRoot().Pci(9, 0);
  const auto with = [&](uint8_t subType, const Bytes& body) {
    return controller.Node(MESSAGING_DEVICE_PATH, subType, body);
  };
  const struct {
    Path Device;
    uint16_t SataCapabilities;
    std::u16string_view Expected;
  } cases[] = {
      {controller, 0, u""},
      {controller.Usb(1).Usb(4).Partition(1), 0, u"USB 4"},
      {with(MSG_ATAPI_DP, {1, 0, 0, 0}), 0xFFFF, u"Secondary Master"},
      {with(MSG_ATAPI_DP, {1, 1, 0, 0}), 0x0004, u"SATA 3"},
      {with(MSG_SCSI_DP, {2, 0, 7, 0}).Node(MESSAGING_DEVICE_PATH, MSG_URI_DP), 0, u"SCSI 2 LUN 7"},
      {with(MSG_MAC_ADDR_DP, {0x52, 0x54, 0, 1, 2, 0xAB}), 0, u"Mac: 52-54-00-01-02-AB"},
      {with(MSG_FIBRECHANNEL_DP, Bytes(20, 0xFF)), 0,
       u"Fibre Channel 18446744073709551615 LUN 18446744073"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(
        BuildDeviceDescription(Handles.InstallPath(each.Device), each.SataCapabilities).view(),
        each.Expected);
  }
}

TEST_F(Services, AControllerIsNamedByItsDriverAndNotByTheUsersOfItsDisk) {
  const EFI_COMPONENT_NAME2_PROTOCOL fileSystem{
      nullptr,
      [](auto*, EFI_HANDLE, EFI_HANDLE, const char*, const char16_t** name) {
        *name = u"File System";
        return EFI_SUCCESS;
      },
      "en"};
  const EFI_COMPONENT_NAME_PROTOCOL bus{
      nullptr,
      [](auto*, EFI_HANDLE, EFI_HANDLE child, const char* language, const char16_t** name) {
        *name = child ? u"Drive" : u"Controller";
        return language == std::string_view{"eng"} ? EFI_SUCCESS : EFI_UNSUPPORTED;
      },
      "eng"};
  EFI_HANDLE controller = Handles.Install(EFI_DISK_IO_PROTOCOL::kGuid, &bus);
  Handles.InstallPath(Path{}.PciRoot().Pci(9, 0), controller);
  EFI_HANDLE child = Handles.InstallPath(Path{}.PciRoot().Pci(9, 0).Sata(0));
  EFI_HANDLE busDriver = Handles.Install(&bus);
  const auto open = [&](const EFI_GUID& guid, EFI_HANDLE agent, EFI_HANDLE user, uint32_t how) {
    void* instance = nullptr;
    ASSERT_EQ(gBS->OpenProtocol(controller, &guid, &instance, agent, user, how), EFI_SUCCESS);
  };
  open(EFI_DISK_IO_PROTOCOL::kGuid, Handles.Install(&fileSystem), controller,
       EFI_OPEN_PROTOCOL_BY_DRIVER);
  open(EFI_DEVICE_PATH_PROTOCOL::kGuid, busDriver, controller, EFI_OPEN_PROTOCOL_BY_DRIVER);
  open(EFI_DEVICE_PATH_PROTOCOL::kGuid, busDriver, child, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);

  EXPECT_EQ(ViewOf(GetControllerDisplayName(controller).Text), u"Controller");
  EXPECT_EQ(ViewOf(GetControllerDisplayName(controller, child).Text), u"Drive");
  EXPECT_FALSE(GetControllerDisplayName(controller, busDriver).IsChild);
}

}  // namespace
