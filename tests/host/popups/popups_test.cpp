// The popups, as another driver gets them through the POST services.
#include "engine/hii/strings.h"
#include "engine/upcalls.h"
#include "gui/application.h"
#include "post/services/post_services.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/change_log.h"
#include "setupapp/popups/message_popup.h"
#include "setupapp/popups/password_popup.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;

class PopupTest : public SetupTest {
 protected:
  void SetUp() override { EnterAdvancedMode(); }

  void TearDown() override {
    EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
    Press(SCAN_F10);
    EXPECT_TRUE(PageShows(u"Save & reset")) << "the hot keys have not come back";
    SetupTest::TearDown();
  }

  static EFI_STRING_ID NewString(std::u16string_view text) {
    return AddStringAllLanguages(gModuleHiiHandle, text);
  }

  void OpenMessage(MessageBoxType type, std::u16string text = u"Do you want to go on?") {
    Answer = kMessageBoxNoResult;
    RunInsideSetup(
        [=, this] { gPostServices.ShowPostMessageBox(u"Question", text.c_str(), type, &Answer); });
  }

  uint8_t Answer = kMessageBoxNoResult;
};

TEST_F(PopupTest, MessageBoxAnswersByItsButtons) {
  OpenMessage(MessageBoxType::YesNo);
  SaveScreenshot("message");
  EXPECT_THAT(PageTexts(), ElementsAre(u"Question", u"Do you want to go on?", u"Yes", u"No"));
  Press(SCAN_F10);
  Choose(u"No", SCAN_RIGHT);
  EXPECT_EQ(Answer, kMessageBoxDeclined);

  OpenMessage(Aligned(MessageBoxType::Ok, TextAlignment::Left));
  EXPECT_FALSE(PageShows(u"Cancel"));
  Press(kEnterKey);
  EXPECT_EQ(Answer, kMessageBoxAccepted);

  OpenMessage(MessageBoxType::OkCancel);
  Press(SCAN_ESC);
  EXPECT_EQ(Answer, kMessageBoxDeclined);

  OpenMessage(MessageBoxType::OkCancel);
  ClickOn(u"Ok");
  EXPECT_EQ(Answer, kMessageBoxAccepted);
}

TEST_F(PopupTest, EndlessMessageKeepsItsButtonOnTheScreen) {
  std::u16string text;
  for (int line = 0; line < 80; ++line) text += u"There is more to say.\r\n";
  OpenMessage(MessageBoxType::Ok, text);
  EXPECT_TRUE(InSight(TextView(u"Question")));
  EXPECT_TRUE(InSight(TextView(u"Ok")));
  ClickOn(u"Ok");
}

TEST_F(PopupTest, MenuAnswersWithTheCallersIndexAndOnlyForARow) {
  std::array<POST_MENU_ITEM, 4> items;
  items[0].StringId = kMenuUnlistedId;
  items[1].StringId = NewString(u"First");
  items[2].StringId = NewString(u"Hidden");
  items[2].State = MenuItemState::Hidden;
  items[3].StringId = NewString(u"Last");
  std::pair<EFI_STATUS, uint16_t> result;
  const auto open = [&](uint16_t count) {
    RunInsideSetup([&, count] {
      result.first =
          gPostServices.ShowPostMenu(nullptr, NewString(u"Menu"), NewString(u"Pick one."),
                                     items.data(), count, &result.second);
    });
  };

  open(4);
  SaveScreenshot("list");
  EXPECT_THAT(PageTexts(), ElementsAre(u"Menu", u"Pick one.", u"First", u"Last", u"Ok", u"Cancel"));
  Press(SCAN_DOWN);
  Press(kEnterKey);
  EXPECT_EQ(result, std::pair(EFI_SUCCESS, uint16_t{3}));
  EXPECT_EQ(items[0].State, MenuItemState::HotKeyOnly);

  open(4);
  ClickOn(u"Ok");
  EXPECT_EQ(result, std::pair(EFI_UNSUPPORTED, uint16_t{0}));
  open(4);
  ClickOn(u"First");
  EXPECT_EQ(result, std::pair(EFI_SUCCESS, uint16_t{1}));
  open(4);
  Press(SCAN_ESC);
  EXPECT_EQ(result.first, EFI_UNSUPPORTED);

  open(1);
  EXPECT_TRUE(PageShows(u"No Valid File"));
  Press(kEnterKey);
}

TEST_F(PopupTest, ProgressReturnsAtOnceAndLeavesNothingBehind) {
  void* box = nullptr;
  const auto step = [&](ProgressBoxAction action, uint64_t percent, void** handle) {
    EFI_STATUS status = EFI_NOT_READY;
    RunInsideSetup([&] {
      status = gPostServices.ShowPostProgressMessageBox(action, u"Copying", u"Do not switch off.",
                                                        nullptr, percent, handle, nullptr);
    });
    return status;
  };
  EXPECT_EQ(step(ProgressBoxAction::Open, 0, &box), EFI_SUCCESS);
  EXPECT_FALSE(GetApplication().CursorView->GetVisible());
  EXPECT_EQ(step(ProgressBoxAction::Update, 42, &box), EFI_SUCCESS);
  SaveScreenshot("progress");
  EXPECT_THAT(PageTexts(), ElementsAre(u"Copying", u"Do not switch off.", u"Progress: 42%"));

  const size_t blocks = Pool.LiveBlocks();
  for (const std::u16string shown : {u"99%", u"99%.", u"99%..", u"99%...", u"99%"}) {
    step(ProgressBoxAction::Update, 250, &box);
    EXPECT_EQ(PageTexts().back(), u"Progress: " + shown);
  }
  EXPECT_LE(Pool.LiveBlocks(), blocks + 4) << "but for the glyphs";

  EXPECT_EQ(step(ProgressBoxAction::Close, 0, &box), EFI_SUCCESS);
  EXPECT_TRUE(GetApplication().CursorView->GetVisible());
  EXPECT_EQ(step(ProgressBoxAction::Update, 0, nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(step(ProgressBoxAction{9}, 0, &box), EFI_SUCCESS);
}

TEST_F(PopupTest, PopupsShortOfMemoryCanStillBeLeft) {
  const SETUP_CONTROL& password = Control(u"User Password");
  const std::function<void()> openers[] = {
      [] {
        AskConfirmation({Str::ErrorTitle, Str::InvalidPassword}, nullptr);
      },
      [&] { ShowPasswordPopup(password); },
      OnLastModifiedButton,
  };
  for (const auto& open : openers) {
    FailEachAllocation([&] {
      RunInsideSetup(open);
      if (!IsAdvancedFrame(gCurrentPage)) Press(SCAN_ESC);
      ASSERT_TRUE(IsAdvancedFrame(gCurrentPage));
    });
  }
}

TEST_F(PopupTest, EditBoxFillsTheCallersBufferOnlyOnOk) {
  constexpr size_t kLongest = 5;
  std::vector<char16_t> text{u'a', u'b', 0, 0, 0, 0};
  const auto edit = [&](std::u16string_view typed) {
    RunInsideSetup([&] { ShowServiceEditBox(nullptr, 0, 0, text.data(), kLongest); });
    Type(typed);
  };
  edit(u"c");
  SaveScreenshot("edit");
  ClickOn(u"Cancel");
  EXPECT_EQ(std::u16string{text.data()}, u"ab");
  edit(u"c\r");
  EXPECT_EQ(std::u16string{text.data()}, u"abc");
  edit(u"defgh");
  ClickOn(u"Ok");
  EXPECT_EQ(std::u16string{text.data()}, u"abcde");
}

}  // namespace
