// The HII database, strings and configuration routing of the in-process UEFI.
#include "platform/protocol.h"
#include "tests/support/firmware_test.h"

namespace {

using firmware::BuildPackage;
using firmware::BuildPackageList;
using firmware::Bytes;
using firmware::StringTable;
using FirmwareHiiTest = FirmwareTest;

constexpr EFI_GUID kTestGuid{0x7E57, 1, 2, {3}};

constinit std::vector<std::pair<size_t, uint32_t>> gNotices;

EFI_STATUS Notice(uint8_t /*type*/, const EFI_GUID* /*guid*/, const EFI_HII_PACKAGE_HEADER* package,
                  EFI_HII_HANDLE /*handle*/, EFI_HII_DATABASE_NOTIFY_TYPE occasion) {
  gNotices.emplace_back(occasion, uint32_t{package->Length});
  return EFI_SUCCESS;
}

TEST_F(FirmwareHiiTest, AnUpdateReplacesOnlyItsOwnTypesAndIsAnnounced) {
  constexpr size_t kNew = EFI_HII_DATABASE_NOTIFY_NEW_PACK;
  constexpr size_t kRemove = EFI_HII_DATABASE_NOTIFY_REMOVE_PACK;
  constexpr size_t kAdd = EFI_HII_DATABASE_NOTIFY_ADD_PACK;
  for (const size_t occasion : {kNew, kRemove, kAdd}) {
    EFI_HANDLE key = nullptr;
    Hii.Protocol()->RegisterPackageNotify(Hii.Protocol(), EFI_HII_PACKAGE_FORMS, nullptr, Notice,
                                          occasion, &key);
  }
  const Bytes strings = StringTable{"en-US", {{1, u"English"}, {300, u"far"}}}.Encode();
  const Bytes oldForms = BuildPackage(EFI_HII_PACKAGE_FORMS, Bytes(1));
  const Bytes newForms = BuildPackage(EFI_HII_PACKAGE_FORMS, Bytes(2));

  EFI_HII_HANDLE list = Hii.Add(BuildPackageList(kTestGuid, {oldForms, strings}));
  ASSERT_TRUE(Hii.Update(list, BuildPackageList(kTestGuid, {newForms})));
  EXPECT_EQ(Hii.Export(list), BuildPackageList(kTestGuid, {newForms, strings}));
  EXPECT_EQ(Strings.Get(list, 300), u"far");
  Hii.Remove(list);
  EXPECT_EQ(gNotices, (decltype(gNotices){{kNew, 5}, {kRemove, 5}, {kAdd, 6}, {kRemove, 6}}));
}

TEST_F(FirmwareHiiTest, TellsAMissingTranslationFromAMissingString) {
  const StringTable english{"en-US", {{1, u"English"}, {2, u"Yes"}}};
  const StringTable french{"fr-FR", {{1, u"Français"}}};
  EFI_HII_HANDLE list = Hii.Add(BuildPackageList(kTestGuid, {english.Encode(), french.Encode()}));
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  size_t size = 0;
  EXPECT_EQ(strings->GetString(strings, "fr-FR", list, 2, nullptr, &size, nullptr),
            EFI_INVALID_LANGUAGE);
  EXPECT_EQ(strings->GetString(strings, "fr-FR", list, 3, nullptr, &size, nullptr), EFI_NOT_FOUND);
  EXPECT_EQ(strings->GetString(strings, "en-US", list, 2, nullptr, &size, nullptr),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(u"Yes"));

  EFI_STRING_ID id = 0;
  ASSERT_EQ(strings->NewString(strings, list, &id, "fr-FR", nullptr, u"Non", nullptr), EFI_SUCCESS);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(Strings.Get(list, id, "fr-FR"), u"Non");
  EXPECT_EQ(Strings.Get(list, id, "en-US"), u"");
}

// A driver whose store is four bytes, built on the helpers of Config Routing as real ones are.
struct BlockDriver {
  EFI_STATUS Extract(const char16_t* request, const char16_t** progress, char16_t** results) {
    return Routing->BlockToConfig(Routing, request, Store.data(), Store.size(), results, progress);
  }
  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress) {
    size_t size = Store.size();
    return Routing->ConfigToBlock(Routing, configuration, Store.data(), &size, progress);
  }

  EFI_HII_CONFIG_ROUTING_PROTOCOL* Routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  Bytes Store{0x11, 0x22, 0x33, 0x44};
  firmware::Bound<EFI_HII_CONFIG_ACCESS_PROTOCOL> Access{
      {firmware::Thunk<&BlockDriver::Extract>::Call, firmware::Thunk<&BlockDriver::Route>::Call},
      this};
};

TEST_F(FirmwareHiiTest, RoutesConfigurationToTheDriverThatThePathNames) {
  BlockDriver driver;
  const auto* routing = driver.Routing;
  const firmware::Path path = firmware::Path{}.Vendor(kTestGuid);
  Handles.Install(&driver.Access, Handles.InstallPath(path));
  const std::u16string header = firmware::ConfigHeader(kTestGuid, u"S", path);
  const char16_t* progress = nullptr;

  const std::u16string request = header + u"&OFFSET=1&WIDTH=2";
  PoolPtr<char16_t> answer;
  ASSERT_EQ(routing->ExtractConfig(routing, request.c_str(), &progress, OutPtr(answer)),
            EFI_SUCCESS);
  EXPECT_EQ(answer.get(), request + u"&VALUE=3322");
  EXPECT_EQ(progress, request.c_str() + request.size());

  EXPECT_EQ(routing->RouteConfig(routing, (request + u"&VALUE=A").c_str(), &progress), EFI_SUCCESS);
  EXPECT_EQ(
      routing->RouteConfig(routing, (header + u"&OFFSET=3&WIDTH=2&VALUE=1").c_str(), &progress),
      EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(driver.Store, (Bytes{0x11, 0x0A, 0x00, 0x44}));

  const std::u16string elsewhere =
      firmware::ConfigHeader(kTestGuid, u"S", firmware::Path::UsbDrive());
  EXPECT_EQ(routing->RouteConfig(routing, elsewhere.c_str(), &progress), EFI_NOT_FOUND);
}

}  // namespace
