#include "engine/form_browser.h"

#include "engine/hii/strings.h"
#include "engine/questions/callback_context.h"
#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/upcalls.h"
#include "platform/event.h"
#include "post/services/post_services.h"
#include "tests/host/engine/engine_test.h"

namespace {

std::function<EFI_STATUS()> gRunSetup;

class FormBrowser : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StoreCard({.Lanes = 1, .Speed = 0x0302, .Calibration = {4, 5}, .Channel = 6});
    FirstCard_ = PlugCard(5);
    SecondCard_ = PlugCard(6);
    OpenSetup();
  }

  static uint32_t VariableOf(EFI_HII_HANDLE card) {
    return FindVariableByVarStoreId(card, Card::kStoreId).value();
  }

  static EFI_STATUS Set(std::u16string blocks, const EFI_GUID* guid = &Card::kGuid,
                        const char16_t* name = Card::kName) {
    size_t size = 0;
    return gFormBrowser.BrowserCallback(&gFormBrowser, &size, blocks.data(), false, guid, name);
  }

  static EFI_STATUS Send(std::span<const EFI_HII_HANDLE> handles) {
    return gFormBrowser.SendForm(&gFormBrowser, handles.data(), handles.size(), nullptr, 0, nullptr,
                                 nullptr);
  }

  EFI_HII_HANDLE FirstCard_ = nullptr;
  EFI_HII_HANDLE SecondCard_ = nullptr;
};

TEST_F(FormBrowser, RetrievesThePendingValueOfTheQuestionBeingAskedAbout) {
  const std::u16string expected = u"OFFSET=0&WIDTH=6&VALUE=0605040302AB";
  ASSERT_EQ(SetCachedValue(VariableOf(SecondCard_), 0, Bytes{0xAB}), EFI_SUCCESS);
  const DriverCall call{{SecondCard_, VariableOf(SecondCard_)}};

  size_t size = 0;
  ASSERT_EQ(gFormBrowser.BrowserCallback(&gFormBrowser, &size, nullptr, true, nullptr, nullptr),
            EFI_BUFFER_TOO_SMALL);
  std::vector<char16_t> text(size / sizeof(char16_t));
  ASSERT_EQ(gFormBrowser.BrowserCallback(&gFormBrowser, &size, text.data(), true, nullptr, nullptr),
            EFI_SUCCESS);
  EXPECT_EQ(text.data(), expected);
}

TEST_F(FormBrowser, SetsEachBlockAtItsOffsetOrNoneAtAll) {
  const Bytes untouched{1, 2, 3, 4, 5, 6};
  const DriverCall call{{FirstCard_, kNoVariable}};
  for (const std::u16string bad :
       {u"OFFSET=5&WIDTH=2&VALUE=1111", u"OFFSET=ffffffffffffffff&WIDTH=2&VALUE=1111",
        u"OFFSET=0&WIDTH=1&VALUE=1111", u"OFFSET=0&WIDTH=1&VALUE=zz",
        u"OFFSET=&WIDTH=1&VALUE=11"}) {
    EXPECT_EQ(Set(u"OFFSET=2&WIDTH=1&VALUE=77&" + bad), EFI_INVALID_PARAMETER);
  }
  EXPECT_EQ(Set(u""), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ToBytes(CachedVariable(VariableOf(FirstCard_))), untouched);

  EXPECT_EQ(Set(u"GUID=00&NAME=0000&PATH=00&OFFSET=1&WIDTH=2&VALUE=aabb&OFFSET=5&WIDTH=1&VALUE=c"),
            EFI_SUCCESS);
  EXPECT_EQ(ToBytes(CachedVariable(VariableOf(FirstCard_))), (Bytes{1, 0xBB, 0xAA, 4, 5, 0x0C}));
  EXPECT_EQ(ToBytes(CachedVariable(VariableOf(SecondCard_))), untouched);
}

TEST_F(FormBrowser, SaysWhyItCannotAnswer) {
  const std::u16string block = u"OFFSET=0&WIDTH=1&VALUE=01";
  EXPECT_EQ(Set(block), EFI_UNSUPPORTED) << "outside a callback";

  const uint32_t named = Control(u"Key").VariableIndex;
  ASSERT_EQ(SetCachedValue(named, 0, Bytes{1, 0}), EFI_SUCCESS);
  for (const auto& [variable, status] :
       {std::pair{kNoVariable, EFI_NOT_FOUND},
        {forms::board::Setup::kVariableIndex, EFI_INVALID_PARAMETER},
        {named, EFI_UNSUPPORTED}}) {
    const DriverCall call{{FirstCard_, variable}};
    EXPECT_EQ(Set(block, nullptr, nullptr), status);
  }
  const DriverCall call{{FirstCard_, kNoVariable}};
  EXPECT_EQ(Set(block, &Card::kGuid, nullptr), EFI_NOT_FOUND);
  EXPECT_EQ(Set(block, &Card::kGuid, u"Car"), EFI_NOT_FOUND);
  gVariableCache[VariableOf(FirstCard_)].Clear();
  EXPECT_EQ(Set(block), EFI_NOT_FOUND);
}

TEST_F(FormBrowser, TheDriversOwnCodeCanSetAWholeVariable) {
  const Bytes value{9, 8, 7, 6, 5, 4};
  const DriverCall call{{SecondCard_, kNoVariable}};
  const LeakCheck leaks;
  FailEachAllocation([&] {
    const EFI_STATUS status = SetBrowserVariableData(value, Card::kGuid, Card::kName);
    EXPECT_EQ(ToBytes(CachedVariable(VariableOf(SecondCard_))) == value, status == EFI_SUCCESS);
  });
  EXPECT_EQ(ToBytes(CachedVariable(VariableOf(SecondCard_))), value);
}

TEST_F(FormBrowser, SendFormNeedsAFormSetAndNoSetupUnderWay) {
  EXPECT_EQ(Send({}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Send({&gModuleHiiHandle, 1}), EFI_NOT_FOUND);

  static std::u16string shown;
  gPostServices.ShowPostMessageBox = [](const char16_t* title, const char16_t*, MessageBoxType,
                                        uint8_t*) {
    shown = title;
    return EFI_SUCCESS;
  };
  gSetupRunning = true;
  EXPECT_EQ(Send({&FirstCard_, 1}), EFI_UNSUPPORTED);
  EXPECT_EQ(shown, u"SendForm Unsupported");
}

TEST_F(FormBrowser, SendFormRunsSetupOverTheGivenFormSetsAtTheLowestPriority) {
  gRunSetup = [&] {
    EXPECT_EQ(Events.Tpl(), TPL_APPLICATION);
    OpenSetup();
    EXPECT_FALSE(FindVariableByVarStoreId(FirstCard_, Card::kStoreId));
    EXPECT_EQ(GetControlNumber(Control(u"Link Speed")), 0x0302);
    gEnterSetup = true;
    return EFI_WARN_RESET_REQUIRED;
  };
  const ScopedTpl notification{TPL_CALLBACK};
  EXPECT_EQ(Send(std::array{gModuleHiiHandle, SecondCard_}), EFI_WARN_RESET_REQUIRED);
  EXPECT_EQ(Events.Tpl(), TPL_CALLBACK);
  EXPECT_FALSE(gEnterSetup);
  EXPECT_FALSE(gSendForm);
}

}  // namespace

// In the place of the setup application, which these tests do not start.
EFI_STATUS RunGraphicalSetup() { return gRunSetup(); }
uint16_t GetShownFormPage() { return kRootPage; }
void RebindFormPageControls() {}
