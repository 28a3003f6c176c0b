// The page that sets the clock.
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/date_time_page.h"
#include "tests/support/setup_test.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Types dates into the clock page and reads the result back from the calendar. Enter opens the
// page and fills its fields in order, with a space in the text standing for Tab, so the caller can
// take a picture before Enter presses Save.
class DateTimeTest : public SetupTest {
 protected:
  void SetUp() override { EnterAdvancedMode(); }

  // Month, day, year, hour, minute, second. The focus ends on Save.
  void Enter(std::u16string_view fields) {
    RunInsideSetup(OpenDateTimePage);
    for (const char16_t key : fields) Press(key == u' ' ? kTabKey : key);
    Press(kTabKey);
  }

  std::vector<int> Now() {
    const EFI_TIME now = Calendar.Now();
    return {now.Month, now.Day, now.Year, now.Hour, now.Minute, now.Second};
  }
};

TEST_F(DateTimeTest, SavesWhatWasEnteredAsARealDate) {
  // Too large a month, day or year becomes the highest allowed, while 24, 60 and 99 in the time
  // become 0. The double space in the last case skips the day, which still holds the 31 set by the
  // case before and is cut to 28 for February 2023.
  const std::pair<std::u16string_view, std::vector<int>> kCases[] = {
      {u"8 21 2019 9 5 7", {8, 21, 2019, 9, 5, 7}},
      {u"13 45 9999 24 60 99", {12, 31, 2097, 0, 0, 0}},
      {u"0 0 5 23 59 30", {1, 1, 1998, 23, 59, 30}},
      {u"1 31 2024 1 1 1", {1, 31, 2024, 1, 1, 1}},
      {u"2  2023 1 1 1", {2, 28, 2023, 1, 1, 1}},
  };
  for (const auto& [typed, expected] : kCases) {
    Enter(typed);
    SaveScreenshot("date_time");
    Press(kEnterKey);
    EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
    EXPECT_EQ(Now(), expected);
  }
}

TEST_F(DateTimeTest, FollowsTheClockUntilAKeyIsTypedAndCancelSetsNothing) {
  RunInsideSetup(OpenDateTimePage);
  Calendar.Set({2031, 7, 4, 12, 0, 0});
  Wait(1100ms);
  EXPECT_TRUE(PageShows(u"2031"));
  Type(u"9");
  Calendar.Set({2032, 7, 4, 12, 0, 0});
  Wait(1100ms);
  EXPECT_TRUE(PageShows(u"2031"));
  EXPECT_THAT(FocusedTexts(), ElementsAre(u"9"));
  ClickOn(u"Cancel");
  EXPECT_EQ(Calendar.Now().Month, 7);
}

}  // namespace
