#include "engine/keys.h"

#include <deque>

#include "engine/boot_options.h"
#include "engine/hooks.h"
#include "engine/state.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/post_services.h"
#include "post/services/post_services.h"
#include "tests/support/driver_test.h"

namespace {

constexpr uint32_t kLeftShift = 0x02;
constexpr uint32_t kLeftControl = 0x08;
constexpr uint32_t kRightAlt = 0x10;

KeyRecord Typed(char16_t character, uint32_t modifiers = 0) {
  return {.UnicodeChar = character, .ShiftState = kShiftStateValid | modifiers};
}

KeyRecord Pressed(uint16_t scanCode, uint32_t modifiers = 0) {
  return {.ScanCode = scanCode, .ShiftState = kShiftStateValid | modifiers};
}

TEST(Keys, MapToActionsOnlyWithTheRightModifiers) {
  const std::pair<KeyRecord, KeyAction> cases[] = {
      {Typed(u'\t'), KeyAction::NextField},
      {Typed(u'\t', kLeftShift), KeyAction::PreviousField},
      {Typed(u'\t', kLeftControl), KeyAction::None},
      {Typed(u'\t', kLeftShift | kLeftControl), KeyAction::None},
      {{.ScanCode = SCAN_ESC}, KeyAction::Escape},
      {Pressed(SCAN_UP, kRightAlt), KeyAction::None},
      {Typed(u'k'), KeyAction::ScrollHelpUp},
      {Typed(u'K'), KeyAction::Letter},
      {Typed(u'7'), KeyAction::Digit},
      {Typed(u'['), KeyAction::None},
  };
  for (const auto& each : cases)
    EXPECT_EQ(MapKeyToAction(each.first), each.second) << &each - cases;
}

TEST(Keys, TheFirstFilterThatClaimsAKeyWins) {
  static constexpr KeyFilterHandler kFirst = [] { return EFI_SUCCESS; };
  static constexpr KeyFilterHandler kSecond = [] { return EFI_ABORTED; };
  const KeyFilter filters[] = {
      [](const KeyRecord& key) { return key.ScanCode == SCAN_F9 ? kFirst : nullptr; },
      [](const KeyRecord& key) { return key.ScanCode != SCAN_NULL ? kSecond : nullptr; }};

  EXPECT_FALSE(RunKeyFilters(filters, Typed(u'x')));
  EXPECT_TRUE(RunKeyFilters(filters, Pressed(SCAN_F9)));
  EXPECT_EQ(gKeyFilterHandler, kFirst);
}

std::deque<KeyRecord> gWaitingKeys;
std::vector<std::u16string> gPostLines;

class HotKeys : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    Handles.RemoveProtocol(KEY_CODE_PROTOCOL::kGuid);
    Handles.Install(&Keys_, gST->ConsoleInHandle);
  }

  static void Poll(std::deque<KeyRecord> keys) {
    gEnterSetup = false;
    gBootFlowValue = BootFlow::Normal;
    gWaitingKeys = std::move(keys);
    PollPostHotKeys();
  }

 private:
  static EFI_STATUS ReadKey(KEY_CODE_PROTOCOL* /*self*/, KeyRecord* key) {
    if (gWaitingKeys.empty()) return EFI_NOT_READY;
    *key = gWaitingKeys.front();
    gWaitingKeys.pop_front();
    return EFI_SUCCESS;
  }

  KEY_CODE_PROTOCOL Keys_{.Reset = nullptr, .ReadKey = ReadKey, .WaitForKey = nullptr};
};

TEST_F(HotKeys, ThreeKeysAskForSetupButNotWithAModifier) {
  for (KeyRecord key : {Pressed(SCAN_DELETE), Pressed(SCAN_F2), Typed(u'.')}) {
    Poll({key});
    EXPECT_TRUE(gEnterSetup);
    key.ShiftState |= kLeftControl;
    Poll({key});
    EXPECT_FALSE(gEnterSetup);
  }
}

TEST_F(HotKeys, RepeatsAreDroppedAndLaterKeysAreLeftForSetup) {
  Poll({Pressed(SCAN_DELETE), Pressed(SCAN_DELETE), Pressed(SCAN_F8)});
  EXPECT_TRUE(gWaitingKeys.empty());
  EXPECT_EQ(gBootFlowValue, BootFlow::Normal);

  gWaitingKeys = {Pressed(SCAN_DOWN)};
  PollPostHotKeys();
  EXPECT_EQ(gWaitingKeys.size(), 1);
}

TEST_F(HotKeys, TheBootMenuIsAnnouncedOnceItCouldBePrinted) {
  gPostServices.PrintPostLine = [](const char16_t* text) {
    gPostLines.emplace_back(text);
    return gPostLines.size() == 1 ? EFI_NOT_READY : EFI_SUCCESS;
  };
  for (int i = 0; i < 3; ++i) Poll({Pressed(SCAN_F8)});
  EXPECT_EQ(gBootFlowValue, BootFlow::BootMenu);
  EXPECT_EQ(gPostLines, std::vector<std::u16string>(2, u"Entering Boot Menu..."));
}

TEST_F(HotKeys, AKeyOptionChoosesItsOwnBootOption) {
  ASSERT_TRUE(gHotKeyOptions.Append({Typed(u'b', kControlKeys), 3}));
  ASSERT_TRUE(gHotKeyOptions.Append({Typed(u'b', kAltKeys), 7}));
  Poll({Typed(u'b', kRightAlt)});
  EXPECT_EQ(gBootFlowValue, BootFlow::HotKeyOption);
  EXPECT_EQ(gHotKeyBootOption, 7);
}

}  // namespace
