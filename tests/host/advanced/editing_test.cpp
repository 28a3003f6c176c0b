// Changing settings, and what becomes of the changes.
#include <map>

#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "gui/application.h"
#include "gui/view.h"
#include "post/board_setup.h"
#include "setupapp/pages/favourites.h"
#include "setupapp/theme.h"
#include "tests/host/advanced/advanced_test.h"

namespace {

using firmware::Bytes;
using firmware::Ending;
using Stores = std::map<std::u16string, Bytes>;

class EditingTest : public AdvancedTest {
 protected:
  Stores StoredSettings() {
    Stores stores;
    for (const SETUP_VARIABLE& variable : GetSetupVariables()) {
      if (variable.Has(kVariableNeverWritten | kVariableCacheOnly)) continue;
      Guids[variable.Name] = variable.Guid;
    }
    for (const auto& [name, guid] : Guids) stores[name] = Variables.Data(name, guid);
    return stores;
  }

  static void Expect(Stores& stores, std::u16string_view prompt, ByteSpan value) {
    const ControlStorage storage = GetControlStorage(Control(prompt)).value();
    Bytes& data = stores[GetSetupVariable(storage.Variable)->Name];
    std::ranges::copy(value, data.begin() + static_cast<ptrdiff_t>(storage.Offset));
  }

  // The card that says that the settings are being saved is on the screen, not only on the page:
  // the firmware draws nothing while it writes.
  bool ShowsSavingNotice() {
    constexpr std::u16string_view kText = u"Saving the settings, please wait\u2026";
    constexpr uint32_t kColourBits = 0xFFFFFF;
    if (!PageShows(kText)) return false;
    // In the card's padding, left of the text.
    const CView& text = TextView(kText);
    const auto x = static_cast<size_t>(text.GetAbsoluteX() - theme::kGap);
    const auto y = static_cast<size_t>(text.GetAbsoluteY() + text.GetHeight() / 2);
    return (Display.Pixel(x, y) & kColourBits) == (theme::kCardColor & kColourBits);
  }

  std::map<std::u16string, EFI_GUID> Guids;
};

class ByHand : public EditingTest, public testing::WithParamInterface<Hand> {
 protected:
  ByHand() { Using = GetParam(); }
};

TEST_P(ByHand, SavingStoresExactlyWhatWasEdited) {
  constexpr std::u16string_view kTag = u"RACK-07/SLOT+16B";
  EnterAdvancedMode();
  Stores expected = StoredSettings();

  Open(u"Security");
  Enter(u"Asset Tag", kTag);
  Expect(expected, u"Asset Tag", AsBytes(kTag));

  OpenTab(u"Tuning");
  EXPECT_FALSE(PageShows(u"Base Clock"));
  Pick(u"Overclock Tuner", u"Manual", 1);
  EXPECT_TRUE(PageShows(u"Base Clock"));
  Expect(expected, u"Overclock Tuner", BytesOf(uint8_t{1}));
  SwitchOn(u"Core Voltage Offset");
  Expect(expected, u"Core Voltage Offset", BytesOf(uint8_t{1}));
  Enter(u"Offset (mV)", u"\b-125");
  Expect(expected, u"Offset (mV)", BytesOf(int16_t{-125}));

  OpenTab(u"Advanced");
  Open(u"Onboard Devices");
  Reach(u"I/O Address");
  Type(u"2e8");  // F10 has to commit it
  Expect(expected, u"I/O Address", BytesOf(uint16_t{0x2E8}));

  Press(SCAN_F10);
  EXPECT_TRUE(PageShows(u"Overclock Tuner [Auto]->[Manual]"));
  EXPECT_TRUE(PageShows(u"[0]->[-125]"));
  Answer(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
  for (const auto& [name, data] : StoredSettings()) {
    EXPECT_EQ(data, expected[name]) << testing::PrintToString(name);
  }
}

INSTANTIATE_TEST_SUITE_P(, ByHand, testing::Values(Hand::Keyboard, Hand::Pointer));

TEST_F(EditingTest, AGreyRowIsPassedByUntilItsConditionEnds) {
  EnterAdvancedMode();
  OpenTab(u"Tuning");
  Reach(u"Core Performance Boost");
  Press(SCAN_DOWN);
  EXPECT_TRUE(FocusShows(u"Automatic Overclocking"));

  Press(SCAN_UP);
  Type(u"-");
  Press(SCAN_DOWN);
  EXPECT_TRUE(FocusShows(u"Processor Ratio"));
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(EditingTest, RefusedValuesGiveWayToTheOldOnes) {
  EnterAdvancedMode();
  OpenTab(u"Tuning");
  Pick(u"DRAM Voltage", u"1.650 V", 5);
  EXPECT_TRUE(PageShows(u"This voltage can damage"));
  Answer(u"Ok");
  EXPECT_TRUE(FocusShows(u"Auto"));
  EXPECT_EQ(Pending(u"DRAM Voltage"), 0);

  Open(u"Power Limits");
  Enter(u"Peak Power (W)", u"999");
  EXPECT_TRUE(PageShows(u"Invalid Input Range"));
  Answer(u"Ok");
  EXPECT_TRUE(FocusShows(u"88"));
  EXPECT_EQ(Pending(u"Peak Power (W)"), 88);
}

TEST_F(EditingTest, ANoSubmitConditionKeepsSetupOpenWithTheEdits) {
  EnterAdvancedMode();
  const Stores before = StoredSettings();
  OpenTab(u"Tuning");
  Open(u"Power Limits");
  Enter(u"Sustained Power (W)", u"200");

  const auto expectRefusal = [&] {
    Answer(u"Ok");
    EXPECT_TRUE(PageShows(u"The sustained power"));
    Answer(u"Ok");
    ASSERT_EQ(Ended(), std::nullopt);
    EXPECT_TRUE(IsAdvancedFrame(gCurrentPage));
    EXPECT_FALSE(gChangesSaved);
    EXPECT_EQ(Pending(u"Sustained Power (W)"), 200);
    EXPECT_EQ(StoredSettings(), before);
  };
  Press(SCAN_F10);
  expectRefusal();
  OpenTab(u"Exit");
  Open(u"Save Changes");
  expectRefusal();
}

TEST_F(EditingTest, DiscardingStoresNothingAndCallsTheResetOff) {
  EnterAdvancedMode();
  const Stores before = StoredSettings();
  OpenTab(u"Tuning");
  Pick(u"Overclock Tuner", u"Manual", 1);
  ASSERT_TRUE(gChangesPending);

  Press(SCAN_ESC);
  Answer(u"Ok");
  EXPECT_TRUE(PageShows(u"Continue Booting"));
  EXPECT_FALSE(gChangesPending);
  EXPECT_EQ(Pending(u"Overclock Tuner"), 0);
  EXPECT_EQ(StoredSettings(), before);
}

TEST_F(EditingTest, DefaultsAndPreviousValuesShowAtOnce) {
  EnterAdvancedMode();
  OpenTab(u"Tuning");
  Pick(u"Overclock Tuner", u"Manual", 1);
  OpenTab(u"Exit");
  Open(u"Save Changes");
  Answer(u"Ok");
  OpenTab(u"Tuning");

  Press(SCAN_F5);
  Answer(u"Cancel");
  EXPECT_TRUE(FocusShows(u"Manual"));
  Press(SCAN_F5);
  Answer(u"Ok");
  EXPECT_TRUE(FocusShows(u"Auto"));
  EXPECT_FALSE(PageShows(u"Base Clock"));
  Press(SCAN_F2);
  Answer(u"Ok");
  EXPECT_TRUE(FocusShows(u"Manual"));

  // What was saved needs its reset, whatever is discarded afterwards.
  OpenTab(u"Exit");
  Open(u"Discard Changes & Exit");
  Answer(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
}

TEST_F(EditingTest, AValueThatIsNoOptionIsReplacedByTheOneShown) {
  EnterAdvancedMode();
  SetControlNumber(Control(u"Current Capability"), 7);
  OpenTab(u"Tuning");
  Reach(u"Current Capability");
  EXPECT_TRUE(FocusShows(u"100%"));
  EXPECT_EQ(Pending(u"Current Capability"), 100);
}

// The busy pointer is the arrow with a turning ring in the accent colour, whose edge is blended.
bool ShowsBusyPointer(const firmware::GraphicsDisplay& display) {
  constexpr int32_t kCursorSize = 32;
  const auto isAccent = [](uint32_t pixel) {
    const uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    return red < 0x40 && green > 0xB0 && blue > 0xC0;
  };
  const CView& cursor = *GetApplication().CursorView.get();
  for (int32_t y = 0; y < kCursorSize; ++y) {
    for (int32_t x = 0; x < kCursorSize; ++x) {
      const auto px = static_cast<size_t>(cursor.GetAbsoluteX() + x);
      const auto py = static_cast<size_t>(cursor.GetAbsoluteY() + y);
      if (px < display.Width() && py < display.Height() && isAccent(display.Pixel(px, py))) {
        return true;
      }
    }
  }
  return false;
}

TEST_F(EditingTest, ASaveShowsThatItIsAtWorkAndNamesWhatWasRefused) {
  EnterAdvancedMode();
  OpenTab(u"Tuning");
  Pick(u"Overclock Tuner", u"Manual", 1);
  OpenTab(u"Main");
  Open(u"Security");
  Enter(u"Asset Tag", u"RACK-07");

  std::vector<std::u16string> writes;
  std::vector<std::u16string> busyWrites;
  std::vector<std::u16string> noticeWrites;
  Variables.OnWrite = [&](std::u16string_view name, ByteSpan /*data*/) {
    writes.emplace_back(name);
    if (name == u"Setup") SaveScreenshot("saving");
    if (ShowsBusyPointer(Display)) busyWrites.emplace_back(name);
    if (ShowsSavingNotice()) noticeWrites.emplace_back(name);
  };
  Variables.WriteFailureStatus = EFI_OUT_OF_RESOURCES;
  Variables.WriteFailures.FailFrom(1);
  Press(SCAN_F10);
  Answer(u"Ok");
  EXPECT_TRUE(PageShows(u"Saving Failed"));
  SaveScreenshot("saving_failed");
  EXPECT_FALSE(ShowsBusyPointer(Display));
  EXPECT_FALSE(PageShows(u"Saving the settings"));
  Variables.OnWrite = nullptr;

  // Each write of the save shows the busy pointer and the card that says what the machine waits
  // for, and each refusal of a setting is logged by name.
  ASSERT_THAT(writes, testing::IsSupersetOf({u"Setup", u"VARSTORE_OCMR_SETTINGS_NAME"}));
  EXPECT_EQ(busyWrites, writes);
  EXPECT_EQ(noticeWrites, writes);
  for (const char* name : {"Setup", "VARSTORE_OCMR_SETTINGS_NAME"}) {
    EXPECT_THAT(StatusCodes.DebugLines,
                testing::Contains("save: " + std::string{name} + " refused: Out of Resources\n"));
  }
}

// A store that is nearly full may make room while it writes, and still report the write refused;
// a variable that is new finds no room at all.
TEST_F(EditingTest, OnAFullStoreTheMessageSaysWhatWasNotSaved) {
  EnterAdvancedMode();
  OpenTab(u"Main");
  Open(u"Security");
  Enter(u"Asset Tag", u"RACK-07");
  // Only a list that changed is written.
  RunInsideSetup([] { RemoveFavourite(*FindFavouriteQuestions()[0]); });
  std::vector<std::u16string> writes;
  std::vector<std::u16string> noticeWrites;
  Variables.OnWrite = [&](std::u16string_view name, ByteSpan data) {
    writes.emplace_back(name);
    if (ShowsSavingNotice()) noticeWrites.emplace_back(name);
    for (const firmware::Variable& variable : Variables.All()) {
      if (variable.Name == name && !data.empty()) {
        Variables.Set(name, variable.Guid, data, variable.Attributes);
        return;
      }
    }
  };
  Variables.WriteFailureStatus = EFI_OUT_OF_RESOURCES;
  Variables.WriteFailures.FailFrom(1);
  Press(SCAN_F10);
  Answer(u"Ok");
  // What is new cannot find room; the message says what that is, and the settings are kept.
  SaveScreenshot("favourites_refused");
  EXPECT_TRUE(
      PageShows(u"The settings are saved, but the favourites could not be (Out of Resources)."));
  // The title says what happened: the settings did not fail.
  EXPECT_TRUE(PageShows(u"Favourites Not Saved"));
  EXPECT_FALSE(PageShows(u"Saving Failed"));
  Answer(u"Ok");
  EXPECT_EQ(Ended(), Ending::Reset);
  // The favourites and the log of the changes are written after the settings, and say so too.
  ASSERT_THAT(writes, testing::IsSupersetOf({u"Setup", u"Pinny", u"BiosEventLog"}));
  EXPECT_EQ(noticeWrites, writes);
  EXPECT_THAT(StatusCodes.DebugLines,
              testing::IsSupersetOf({"save: Setup stored, though the store said Out of Resources\n",
                                     "save: Pinny refused: Out of Resources\n"}));
}

}  // namespace
