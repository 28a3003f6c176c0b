// Editing each kind of question.
#include "engine/boot_options.h"
#include "engine/generated_options.h"
#include "engine/hdd_security.h"
#include "engine/questions/passwords.h"
#include "engine/questions/rewrite.h"
#include "platform/load_option.h"
#include "platform/protocols/digital_signature.h"
#include "platform/scope.h"
#include "platform/variable.h"
#include "tests/host/textapp/text_app_test.h"
#include "tests/support/boot_options.h"
#include "tests/support/lockable_drive.h"
#include "tests/support/password_fields.h"

namespace {

using namespace std::chrono_literals;
using forms::text_mode::Values;
using ControlsTest = TextAppTest;

// Signs change the value at once, while in the popup a highlighted option counts only after Enter.
TEST_F(ControlsTest, AOneOfStepsRoundAndIsChosenFromAPopup) {
  Select(u"Core Voltage");
  Press(u"-");
  EXPECT_EQ(Value(u"Core Voltage"), 1400);
  EXPECT_EQ(ShownValue(u"Core Voltage"), u"[1.400 V]");
  // From 1400 two steps pass one other option and reach 1100, so the list goes on at its start
  // after its end.
  Press(u"++");
  EXPECT_EQ(Value(u"Core Voltage"), 1100);

  // This voltage is shown only while the popup is open, so seeing it proves that Enter opened the
  // list before Down is typed.
  Keyboard.Type(u"\r").Then(Sees(u"1.350 V")).Type(SCAN_DOWN);
  Press(SCAN_ESC);
  EXPECT_EQ(Value(u"Core Voltage"), 1100);
  // The same keys as before, but ended with Enter: one row below 1100 is 1200.
  Keyboard.Type(u"\r").Type(SCAN_DOWN);
  Press(u"\r");
  EXPECT_EQ(Value(u"Core Voltage"), 1200);
  EXPECT_FALSE(Console.Shows(u"1.350 V"));

  Select(u"Core Voltage Offset");
  EXPECT_EQ(ShownValue(u"Core Voltage Offset"), u"[Disabled]");
  Press(u"+");
  // The match is on the stored bytes, so it also fixes the width of the value at one byte.
  EXPECT_THAT(Stored(u"Core Voltage Offset"), ElementsAre(1));
  EXPECT_EQ(ShownValue(u"Offset (mV)"), u"0");
}

TEST_F(ControlsTest, ADriverMayRefuseAChoice) {
  Select(u"DRAM Voltage");
  // The driver's message waits for a key. Once it is dismissed the old choice must be back, and a
  // step the other way must still be taken.
  Keyboard.Type(u"-").Then(Sees(u"This voltage can damage"));
  Press(u"\r");
  EXPECT_EQ(ShownValue(u"DRAM Voltage"), u"[Auto]");
  Press(u"+");
  EXPECT_EQ(Value(u"DRAM Voltage"), 1200);
}

TEST_F(ControlsTest, PaintingAOneOfRepairsAllBytesOfItsValue) {
  // The number set here and the one expected after painting, 0x20001, share their low word 0x0001.
  // A repair that wrote or compared only two bytes would leave the 7 in the upper word.
  ASSERT_EQ(SetControlNumber(Control(u"Wide"), 0x70001), EFI_SUCCESS);
  Select(u"No Options");
  EXPECT_EQ(Value(u"Wide"), 0x20001);
  // A one-of without options has nothing to step to or to open; the keys must pass without effect.
  Press(u"+-\r");
  EXPECT_EQ(ShownValue(u"No Options"), u"");

  Select(u"Wide");
  Press(u"+");
  EXPECT_EQ(ShownValue(u"Wide"), u"[An option whose name");
  // The option's text is broken over two rows, and the brackets enclose the whole of it, not each
  // row.
  EXPECT_EQ(ShownValue(u"Wide", 1), u"needs two rows]");
}

TEST_F(ControlsTest, NumbersAreTypedAndSteppedWithinTheirLimits) {
  // Keys are typed at the row of Prompt; Shown and Value are what the row and its storage hold
  // afterwards. Refused means that a message must come up first and be dismissed.
  struct Case {
    std::u16string_view Prompt, Keys, Shown;
    uint64_t Value;
    bool Refused = false;
  };
  // The cases build on each other, so their order matters. The second sign leaves 60 as it is, and
  // two minus signs take it to -60, stored in one byte as 256 - 60 = 0xC4. An emptied field
  // becomes -100, or 0x9C. In "2eg8" the g is dropped, and a step of 8 down from 2e8 gives 2e0.
  // The number ending in 617 is 2 to the 64th plus 1, which would pass as 1 if it were let
  // overflow.
  const Case cases[] = {
      {u"Small", u"+", u"60", 60},
      {u"Small", u"+", u"60", 60},
      {u"Small", u"--", u"-60", 0xC4},
      {u"Small", u"300\r", u"-60", 0xC4, true},
      {u"Small", u"1-1\r", u"-60", 0xC4, true},
      {u"Small", u"\b\b\b-1\r", u"-1", 0xFF},
      {u"Small", u"a00129\r", u"12", 12},
      {u"Small", u"\b\b\r", u"-100", 0x9C},
      {u"Small", u"42\t", u"42", 42},
      {u"Huge", u"18446744073709551615\r+", u"18446744073709551615", UINT64_MAX},
      {u"Huge", u"18446744073709551617\r", u"18446744073709551615", UINT64_MAX, true},
      {u"Vast", u"3000000000\r", u"3000000000", 3'000'000'000},
      {u"Vast", u"9223372036854775808\r", u"3000000000", 3'000'000'000, true},
      {u"I/O Address", u"2F8\r", u"2f8", 0x2F8},
      {u"I/O Address", u"2eg8\r-", u"2e0", 0x2E0},
      {u"I/O Address", u"ff\r", u"2e0", 0x2E0, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(&test - cases);
    Select(test.Prompt);
    Keyboard.Type(test.Keys);
    // The message is awaited before Enter is typed, so the key dismisses the message and does not
    // reach the field.
    if (test.Refused) Keyboard.Then(Sees(u"Invalid Input Range")).Type(u"\r");
    Play();
    EXPECT_EQ(ShownValue(test.Prompt), test.Shown);
    EXPECT_EQ(Value(test.Prompt), test.Value);
  }
  // Unlike the popups, a number being typed in its row is kept when Esc ends the edit.
  Keyboard.Type(u"3e8");
  Press(SCAN_ESC);
  EXPECT_EQ(Value(u"I/O Address"), 0x3E8);
}

TEST_F(ControlsTest, AValueIsRefreshedFromItsStoreButNotDuringAnEdit) {
  Select(u"Small");
  // There is no Enter yet, so the edit stays open while the variable changes below.
  Press(u"1");
  Values stored{};
  stored.Live = 77;
  // Written to the variable store directly, behind the values that setup has cached.
  Variables.Set(Values::kName, Values::kGuid, BytesOf(stored));
  Keyboard.Pause(3s);
  Play();
  EXPECT_EQ(Value(u"Live"), 0);
  // Enter ends the edit, and only then may the new value come in; how soon is left open, so the
  // test waits for it.
  Keyboard.Type(u"\r").Await([this] { return ShownValue(u"Live") == u"77"; });
  Play();
  // The refresh must not undo what was just typed into the other question.
  EXPECT_EQ(Value(u"Small"), 1);
}

TEST_F(ControlsTest, AStringIsEditedInAPopup) {
  Select(u"Asset Tag");
  Press(u"\rRack 12\r");
  EXPECT_EQ(ShownValue(u"Asset Tag"), u"Rack 12");
  // Three backspaces take " 12" off "Rack 12".
  Press(u"\r\b\b\b\r");
  // The buffer is zeroed and 32 bytes long, so the comparison also shows that nothing of the
  // longer text is left behind the 8 bytes of "Rack".
  Bytes expected(32);
  CopyBytes(expected, AsBytes(std::u16string_view{u"Rack"}));
  EXPECT_EQ(Stored(u"Asset Tag"), expected);
  Keyboard.Type(u"\rmore");
  Press(SCAN_ESC);
  EXPECT_EQ(Stored(u"Asset Tag"), expected);

  Select(u"Name");
  // One character less than "none" is refused, and the old text stays.
  Keyboard.Type(u"\r\b\r").Then(Sees(u"Invalid Input Range"));
  Press(u"\r");
  EXPECT_EQ(ShownValue(u"Name"), u"none");
}

TEST_F(ControlsTest, DigitsRollIntoADateAndAreWrittenOnLeavingTheField) {
  Select(u"Day");
  // Each digit pushes the others of its field to the left: 08 and 1 give 81, then 2 and 3 give 12
  // and 23. On Tab month 23 and day 00 are refused and the old numbers return. The year goes from
  // 2019 by 0197 to 2020, and Enter leads on to the month, where a step from 12 goes round to 01.
  // The weekday follows only when a field is left.
  const std::pair<std::u16string_view, std::u16string_view> steps[] = {
      {u"", u"[Wednesday 08/21/2019]"},     {u"1", u"[Wednesday 81/21/2019]"},
      {u"23\t", u"[Wednesday 08/21/2019]"}, {u"00\t", u"[Wednesday 08/21/2019]"},
      {u"7", u"[Wednesday 08/21/0197]"},    {u"2020\r", u"[Friday 08/21/2020]"},
      {u"12+", u"[Tuesday 01/21/2020]"},
  };
  for (const auto& [keys, shown] : steps) {
    Press(keys);
    EXPECT_EQ(ShownValue(u"Day"), shown) << Console.Text();
  }
  Keyboard.Type(u"05");
  // Esc drops the month just typed. The bytes hold the year 2020 as 0xE4, 0x07, lowest first, then
  // month 1 and day 21.
  Press(SCAN_ESC);
  EXPECT_THAT(Stored(u"Day"), ElementsAre(0xE4, 0x07, 1, 21));
}

TEST_F(ControlsTest, TheClockIsSteppedPastWhatItRefusesAndKeepsRunning) {
  EFI_TIME time = Calendar.Now();
  // The last day of a February with 28 days, in the last hour of the day, puts both fields at
  // their ends.
  time.Year = 2023, time.Month = 2, time.Day = 28, time.Hour = 23, time.Minute = 0;
  Calendar.Set(time);
  Select(u"System Date");
  // Tab goes to the day. The clock takes no 29th, 30th or 31st of February, so one sign goes from
  // 28 to 1, and the next goes back over the same days.
  Press(u"\t+");
  EXPECT_EQ(ShownValue(u"System Date"), u"[Wednesday 02/01/2023]");
  EXPECT_EQ(AttributeOf(u"01/2023"), kFocused);
  Press(u"-");
  EXPECT_EQ(Calendar.Now().Day, 28);

  // In the time's row the hour goes from 23 to 0, the minute from 0 to 59, and Shift with Tab
  // returns to the hour, which goes to 1. No field carries into another, or the hour would differ.
  Keyboard.Type(SCAN_DOWN).Type(u"+\t-").Type({u'\t', EFI_LEFT_SHIFT_PRESSED});
  Press(u"+\r");
  EXPECT_EQ(Calendar.Now().Hour, 1);
  EXPECT_EQ(Calendar.Now().Minute, 59);
  // The seconds must still count up after the edit.
  Keyboard.Await([this] { return Console.Shows(u"[01:59:03]"); });
  Play();
}

TEST_F(ControlsTest, AnOrderedListIsRearrangedInItsPopup) {
  Select(u"Primary Display");
  Press(u"+");
  Select(u"Display Priority");
  // The first item, 1, goes down two places to the end; the signs that would take it past an end
  // change nothing.
  Press(u"\r+---\r");
  EXPECT_THAT(Stored(u"Display Priority"), ElementsAre(2, 3, 1));
  EXPECT_EQ(ShownValue(u"Display Priority"), u"[Integrated Graphics]");
  EXPECT_EQ(ShownValue(u"Display Priority", 2), u"[PCI Express Slot]");
  // The popup opens again on item 1, now the last, and the sign lifts it over 3. Here Esc keeps
  // the move, other than in the popup of a one-of.
  Keyboard.Type(u"\r+");
  Press(SCAN_ESC);
  EXPECT_THAT(Stored(u"Display Priority"), ElementsAre(2, 1, 3));

  Select(u"Reset This Page");
  Press(u"\r");
  EXPECT_THAT(Stored(u"Display Priority"), ElementsAre(1, 2, 3));
  EXPECT_FALSE(Console.Shows(u"Reset This Page"));
}

TEST_F(ControlsTest, AnItemIsDraggedAndOnlyTheContainersAreWritten) {
  const uint32_t variable = Control(u"Podium").VariableIndex;
  // The question has two containers. The third byte is a mark in the field behind them, to show
  // that writing the list does not run over it.
  ASSERT_EQ(SetCachedValue(variable, offsetof(Values, Podium), Bytes{4, 3, 0xAA}), EFI_SUCCESS);
  TM_CONTROL& list = Select(u"Podium");
  EXPECT_EQ(ShownValue(u"Podium", 2), u"[A]");
  Press(u"\r");

  const size_t column = gScreenColumns / 2;
  // This has to be the row of the popup's first item, as the drags below count from it.
  const size_t top = (gScreenRows - 6) / 2 + 1;
  const auto point = [&](PointerEventKind kind, size_t row) {
    TM_INPUT_EVENT event = Pointer(kind, column, row);
    list.OnInput(event);
  };
  // Three of these events must do nothing: a drag before any press, a second drag to the row
  // already reached, and a drag after the release. Only the first item's move down by two rows
  // counts.
  point(PointerEventKind::Drag, top + 2);
  point(PointerEventKind::Press, top);
  point(PointerEventKind::Drag, top + 2);
  point(PointerEventKind::Drag, top + 2);
  point(PointerEventKind::Release, top + 2);
  point(PointerEventKind::Drag, top);
  Press(u"\r");
  // The popup lists three items, but only the first two have a container and are stored.
  EXPECT_THAT(Stored(u"Podium"), ElementsAre(3, 1));
  EXPECT_EQ(CachedVariable(variable)[offsetof(Values, Guard)], 0xAA);
}

TEST_F(ControlsTest, APasswordIsSetCheckedAndCleared) {
  const SETUP_CONTROL& password = Select(u"User Password").Control;
  // Types the keys, waits for the message, dismisses it and checks that the stored bytes are the
  // same as before.
  const auto expectRefusal = [&](std::u16string_view keys, std::u16string_view message) {
    const Bytes before = Stored(u"User Password");
    Keyboard.Type(keys).Then(Sees(message));
    Press(u"\r");
    EXPECT_EQ(Stored(u"User Password"), before);
  };
  expectRefusal(u"\r\r", u"Invalid Password");
  expectRefusal(u"\rab\r", u"Invalid Input Range");
  // The repeated password is longer by one letter, so a comparison of only the first entry's
  // length would let it through.
  expectRefusal(u"\rsecret\rsecrets\r", u"Invalid Password");

  Keyboard.Type(u"\rsecret").Then(Sees(u"******"));
  // Case does not count: the password is confirmed in capitals, checked in mixed case and stored
  // as the hash of "SECRET".
  Press(u"\rSECRET\r");
  EXPECT_TRUE(VerifyCurrentPassword(password, u"Secret"));
  EXPECT_THAT(Stored(u"User Password"), HoldsPassword(u"SECRET"));
  expectRefusal(u"\rwrong\r", u"Invalid Password");

  // After the old password an empty new one asks whether to clear it. Esc there leads back to the
  // entry of the new password, so one more empty entry and a yes clear it.
  Keyboard.Type(u"\rsecret\r\r").Then(Sees(u"Clear Old Password")).Type(SCAN_ESC);
  Keyboard.Then(Sees(u"Create New Password"));
  Press(u"\r\r");
  EXPECT_TRUE(AllZero(Stored(u"User Password")));
  // The transcript is searched rather than the screen, so that a password shown only for a moment
  // is found too.
  EXPECT_EQ(Console.Transcript.find(u"secret"), std::u16string::npos);
}

TEST_F(ControlsTest, WithoutTheBoardsHashAPasswordIsRefusedNotStoredInClear) {
  // Takes away the board's hash before anything is typed, so both entries agree and only the
  // storing can fail.
  Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
  Select(u"User Password");
  Keyboard.Type(u"\rsecret\rsecret\r").Then(Sees(u"cannot store it safely."));
  Press(u"\r");
  EXPECT_TRUE(AllZero(Stored(u"User Password")));
}

// As at the prompt at start-up, a current password that the board cannot check is not called wrong.
TEST_F(ControlsTest, ACurrentPasswordThatTheBoardCannotCheckIsNamedSo) {
  Select(u"User Password");
  // The password has to be set while the hash is still there; without a stored one, no current
  // password would be asked for.
  Press(u"\rsecret\rsecret\r");
  const Bytes stored = Stored(u"User Password");
  ASSERT_THAT(stored, HoldsPassword(u"SECRET"));
  Handles.RemoveProtocol(DIGITAL_SIGNATURE_PROTOCOL::kGuid);
  Keyboard.Type(u"\rsecret\r").Then(Sees(u"This board cannot check the password"));
  Press(u"\r");
  EXPECT_EQ(Console.Transcript.find(u"Invalid Password"), std::u16string::npos);
  EXPECT_EQ(Stored(u"User Password"), stored);
}

TEST_F(ControlsTest, ADrivePasswordGoesToTheDriveAlone) {
  LockableDrive drive{*this, 0, u"Disk"};
  // The variable is made for the number of drives found, so the drive must exist before this, and
  // the cached copy is renewed before a drive is chosen from it.
  ResetHddSecurityVariable(EnumerateHddSecurityDrives().size());
  RefreshCachedVariable(kHddSecurityVariable);
  SelectHddSecurityDrive(0);
  Select(u"Set User Password");
  Press(u"\rabc\rabc\r");
  EXPECT_EQ(drive.UserPassword, "ABC");
  EXPECT_EQ(ShownValue(u"Security Enabled"), u"[Yes]");
  // The drive has taken the password, but the question's own storage must stay empty.
  EXPECT_TRUE(AllZero(Stored(u"Set User Password")));
  Keyboard.Type(u"\rabd\r").Then(Sees(u"Invalid Password"));
  // The first Enter dismisses the message, the second opens the entry again. After the right
  // password an empty new one and a yes clear it on the drive.
  Press(u"\r\rabc\r\r\r");
  EXPECT_EQ(drive.UserPassword, "");
}

TEST_F(ControlsTest, AnActionCallsItsDriver) {
  Select(u"Start");
  Press(u"\r");
  // Exactly one question was reported to the driver, so Enter must not call it twice.
  EXPECT_THAT(Changing, ElementsAre(forms::text_mode::question::kStart));
  EXPECT_TRUE(gChangesPending);
}

// Whatever a control takes, it answers with something other than EFI_UNSUPPORTED.
TEST_F(ControlsTest, ClicksCountOnlyInsideAControlThatIsNotReadOnly) {
  ASSERT_EQ(SetControlNumber(Control(u"Primary Display"), 1), EFI_SUCCESS);
  for (const std::u16string_view prompt :
       {u"Small", u"Wide", u"Podium", u"Name", u"Day", u"System Time", u"Start", u"User Password",
        u"Reset This Page", u"Elsewhere"}) {
    SCOPED_TRACE(Narrow(prompt).c_str());
    TM_CONTROL& control = Select(prompt);
    const auto click = [&](size_t column, size_t row) {
      TM_INPUT_EVENT event = Pointer(PointerEventKind::Click, column, row);
      return control.OnInput(event);
    };
    const auto [column, row, width, height] = control.Area();
    // The right and lower edges are exclusive: column + width is already outside, while column +
    // width - 1, clicked last, is still inside.
    EXPECT_EQ(click(column - 1, row), EFI_UNSUPPORTED);
    EXPECT_EQ(click(column + width, row), EFI_UNSUPPORTED);
    EXPECT_EQ(click(column, row - 1), EFI_UNSUPPORTED);
    EXPECT_EQ(click(column, row + height), EFI_UNSUPPORTED);

    if (!control.Control.IsPageLink()) {
      // The flag is put back at the end of the block, so the last click finds the control open
      // again.
      const ScopedValue locked{control.Control.Flags, control.Control.Flags | kControlReadOnly};
      EXPECT_EQ(click(column, row), EFI_UNSUPPORTED);
    }
    // These two open an entry that reads keys until it is closed. Esc is queued beforehand, or the
    // click below would not return.
    if (prompt == u"Name" || prompt == u"User Password") Keyboard.Type(SCAN_ESC);
    EXPECT_EQ(click(column + width - 1, row + height - 1), EFI_SUCCESS);
  }
}

TEST_F(ControlsTest, AfterTheGraphicalSetupNumbersAndDatesAreLeftToIt) {
  PatchTextControlsForGraphicalSetup();
  Select(u"Small");
  Press(u"5\r");
  EXPECT_EQ(Value(u"Small"), 0);
  EXPECT_FALSE(Console.Shows(u"Small"));
  Select(u"Day");
  // The typed 01 is ignored, but Tab and the sign still work: the month stays 8 and the day goes
  // from 21 to 22.
  Press(u"01\t+");
  EXPECT_THAT(Stored(u"Day"), ElementsAre(0xE3, 0x07, 8, 22));
}

class BootOrderTest : public TextAppTest {
 protected:
  // Three options are in the order, the third not active, so that moves can be tried at the border
  // between enabled and disabled entries.
  void Prepare() override {
    for (const uint16_t number : {1, 2, 3}) {
      const OptionName name{u"Boot", number};
      Variables.Set(name.c_str(), kGlobalVariableGuid,
                    LoadOptionBytes(name.c_str(), firmware::Path::UsbDrive(),
                                    number == 3 ? 0 : LOAD_OPTION_ACTIVE));
    }
    Variables.Set(u"BootOrder", kGlobalVariableGuid, AsBytes(Numbers{1, 2, 3}));
  }

  // Makes the board's template the row for the first place of the order.
  static SETUP_CONTROL& FirstPlace() {
    // The row found is the board's own record and is changed in place, so a test can alter the
    // reference it gets before the page is shown.
    SETUP_CONTROL& control = FindControl([](const SETUP_CONTROL& candidate) {
      return candidate.VariableIndex == kBootOrderVariable;
    });
    EXPECT_TRUE(SetConditionValue(control, 0));
    BuildBootOrderOptions(control, 0);
    return control;
  }

  static Numbers Order() { return ToNumbers(CachedVariable(kBootOrderVariable)); }
};

TEST_F(BootOrderTest, SignsMoveAnEntryAmongTheEnabledOnes) {
  SETUP_CONTROL& place = FirstPlace();
  Select(u"Boot Option #%d");
  Press(u"+");
  // The first place cannot go higher. The inactive option 3 stands in the cached order as the
  // marker.
  EXPECT_THAT(Order(), ElementsAre(1, 2, gDisabledOptionMarker));
  Press(u"-");
  EXPECT_THAT(Order(), ElementsAre(2, 1, gDisabledOptionMarker));

  // The order is an array of 16-bit numbers, so an offset of 2 bytes makes this the row of the
  // second place. Start then makes the page anew from the changed record.
  ASSERT_TRUE(SetQuestionOffset(place, sizeof(uint16_t)));
  Start();
  Select(u"Boot Option #%d");
  // Below the second place there is only the disabled entry, with which an enabled one does not
  // change places.
  Press(u"-");
  EXPECT_THAT(Order(), ElementsAre(2, 1, gDisabledOptionMarker));
  Press(u"+");
  EXPECT_THAT(Order(), ElementsAre(1, 2, gDisabledOptionMarker));
}

TEST_F(BootOrderTest, AnOrderedListWritesOneEntryForEachOption) {
  SETUP_CONTROL& place = FirstPlace();
  // The three options share one text; only their values tell them apart in the result.
  const QuestionOption options[] = {{place.Prompt, 1}, {place.Prompt, 2}, {place.Prompt, 3}};
  ASSERT_TRUE(SetQuestionOptions(place, options));
  place.Type = CONTROL_TYPE::OrderedList;
  Select(u"Boot Option #%d");
  // Two signs take option 1 from the first to the last place, and each of the three 16-bit entries
  // is written.
  Press(u"\r--\r");
  EXPECT_THAT(Order(), ElementsAre(2, 3, 1));
}

}  // namespace
