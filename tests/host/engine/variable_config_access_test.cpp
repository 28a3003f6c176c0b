#include "engine/hii/variable_config_access.h"

#include "platform/variable.h"
#include "tests/support/firmware_test.h"

namespace {

using firmware::Bytes;

constexpr EFI_GUID kGuid{0x11, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xAB}};
constexpr auto& kAccess = VARIABLE_CONFIG_ACCESS;

class VariableConfigAccess : public FirmwareTest {
 protected:
  VariableConfigAccess() { Handles.InstallPath(firmware::Path{}.Pci(7, 0)); }

  // The answer without the header, or the rest of the request from where it was refused.
  std::pair<EFI_STATUS, std::u16string> Extract(const std::u16string& request) const {
    const char16_t* progress = nullptr;
    PoolPtr<char16_t> results;
    const EFI_STATUS status =
        kAccess.ExtractConfig(&kAccess, request.c_str(), &progress, OutPtr(results));
    return {status, results ? results.get() + Header.size() : progress};
  }

  static EFI_STATUS Route(const std::u16string& configuration) {
    const char16_t* progress = nullptr;
    return kAccess.RouteConfig(&kAccess, configuration.c_str(), &progress);
  }

  const std::u16string Guid = u"GUID=110000000000000000000000000000ab";
  const std::u16string Header = Guid + u"&NAME=0056&PATH=0101060000077fff0400";
};

TEST_F(VariableConfigAccess, RoutesIntoANewVariableAndExtractsFromIt) {
  EXPECT_EQ(Extract(Header).first, EFI_NOT_FOUND);
  ASSERT_EQ(Route(Header + u"&OFFSET=1&WIDTH=1&VALUE=12&OFFSET=2&WIDTH=1&VALUE=34"), EFI_SUCCESS);
  EXPECT_EQ(*Variables.Find(u"V", kGuid),
            (firmware::Variable{u"V", kGuid, kStoredBootOnly, Bytes{0, 0x12, 0x34}}));

  EXPECT_EQ(Extract(Header).second, u"&OFFSET=0&WIDTH=3&VALUE=341200");
  EXPECT_EQ(Extract(Header + u"&OFFSET=1&WIDTH=1").second, u"&OFFSET=1&WIDTH=1&VALUE=12");
}

TEST_F(VariableConfigAccess, PointsAtTheFieldThatIsWrong) {
  Variables.Set(u"V", kGuid, Bytes{1});
  const std::u16string longName = u"NAME=" + std::u16string(4 * 80, u'4') + u"&PATH=00";
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"", u"GUID=11&NAME=0056&PATH=00"}, {Guid + u"&", longName}, {Header, u"&Label"}};
  for (const auto& [good, bad] : cases) {
    EXPECT_EQ(Extract(good + bad), std::pair(EFI_INVALID_PARAMETER, bad));
  }
  EXPECT_EQ(Route(Guid + u"&NAME=0056&PATH=01010000&OFFSET=0&WIDTH=1&VALUE=2"), EFI_NOT_FOUND);
}

}  // namespace
