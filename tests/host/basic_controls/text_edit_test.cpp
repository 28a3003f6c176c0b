/*
 * Types into a focused edit box and checks both the text that it shows and the events that its
 * owner hears. AddEdit hands over the limits, then the value, and gives the focus last, so that
 * the keys of a test reach the box; AddNumber does the same for numbers with auto-commit on. Shown
 * reads the box, while Take and Reports read the events. Where the owner's answer matters, a test
 * sets React, which runs in the middle of the key being handled and may change the typed
 * character, the value, the focus or the page itself.
 */
#include "gui/controls/text_edit.h"

#include "tests/host/basic_controls/control_test.h"

namespace {

using enum ValueKind;
using enum DisplayBase;

class TextEditTest : public ControlTest {
 protected:
  CTextEdit* AddEdit(AuxData limits, ValueKind kind, const ControlValue& value, bool autoCommit) {
    auto* edit = Add<CTextEdit>(Root, {100, 100, 400, 130}, {{Property::AutoCommit, autoCommit}});
    edit->SetAuxData(std::move(limits));
    Fill(*edit, kind, value);
    Focus(*edit);
    return edit;
  }

  // The value goes in as raw bits, so a negative number is given in the width of its kind: 0x81 is
  // -127 for Signed8.
  CTextEdit* AddNumber(ValueKind kind, const NumberRange& range, uint64_t value) {
    return AddEdit(range, kind, ControlValue::OfNumber(value), true);
  }

  static std::u16string Shown(const CTextEdit* edit) {
    return std::u16string{edit->GetText().GetText()};
  }
};

TEST_F(TextEditTest, NumbersAreCheckedAlignedAndStepped) {
  // Typed numbers are rounded down to a step: 33 in 10 to 100 by 5 gives 30. A step of 0 means no
  // rounding. Stepping stops at the ends, so 250 becomes 255 and stays there, and UINT64_MAX does
  // not wrap to 0. In the hexadecimal case g, _ and G are refused, and so is the final e, since
  // A1FE would exceed FFF. A refused key leaves the old number, so g and Enter commit 5.
  const struct {
    ValueKind Kind;
    NumberRange Range;
    uint64_t Initial;
    std::u16string_view Keys;
    int64_t Committed;
    std::u16string Shown;
  } kCases[] = {
      {Signed8, {0x80, 127, 1, SignedDecimal}, 0, u"100\r", 100, u"100"},
      {Signed8, {0x80, 127, 1, SignedDecimal}, 0x81, u"--", -128, u"-128"},
      {Unsigned8, {0, 9, 0, UnsignedDecimal}, 1, u"7\r", 7, u"7"},
      {Unsigned8, {0, 0, 1, UnsignedDecimal}, 0, u"0\r", 0, u"0"},
      {Unsigned8, {10, 100, 5, UnsignedDecimal}, 10, u"33\r", 30, u"30"},
      {Unsigned8, {0, 255, 5, UnsignedDecimal}, 250, u"++", 255, u"255"},
      {Unsigned16, {0, 9000, 1000, UnsignedDecimal}, 0, u"2500\r", 2000, u"2000"},
      {Unsigned16, {0, 9000, 1000, UnsignedDecimal}, 0, u"++-", 1000, u"1000"},
      {Unsigned16, {0, 0xFFF, 1, Hexadecimal}, 5, u"ga_G1fe\r", 0xA1F, u"A1F"},
      {Unsigned16, {0, 0xFFF, 1, Hexadecimal}, 5, u"g\r", 5, u"5"},
      {Unsigned64, {0, UINT64_MAX, 1, Hexadecimal}, UINT64_MAX, u"+", -1, u"FFFFFFFFFFFFFFFF"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(&test - kCases);
    const CTextEdit* edit = AddNumber(test.Kind, test.Range, test.Initial);
    Type(test.Keys);
    const Numbers committed = Take(ControlEvent::Activate);
    // Calling back() on an empty list would be undefined, so this has to stop the test.
    ASSERT_FALSE(committed.empty());
    // The reported number is sign-extended to 64 bits, so the cast turns it into -128 and not 128.
    // For UINT64_MAX the same cast gives the -1 in the table.
    EXPECT_EQ(static_cast<int64_t>(committed.back()), test.Committed);
    EXPECT_EQ(Shown(edit), test.Shown);
    edit->GetView()->RemoveFromParent();
  }
}

TEST_F(TextEditTest, RefusedNumberIsReportedOnceThoughThePopupTakesTheFocus) {
  CButton* ok = AddButton(Root, 100, 300);
  const CTextEdit* edit = AddNumber(Signed16, {1, 12, 1, SignedDecimal}, 6);
  // Stands in for a popup: the focus leaves the box while it is still reporting the 13. Leaving an
  // auto-commit box commits as well, which could report the same number a second time.
  React = [&](ControlEvent event, const ControlValue&) {
    if (event == ControlEvent::OutOfRange) BroadcastFocusChange(ok->GetView());
  };
  Type(u"13\r");
  EXPECT_THAT(
      Reports,
      testing::Not(testing::Contains(testing::Field(&Heard::Event, ControlEvent::Activate))));
  EXPECT_EQ(Take(ControlEvent::OutOfRange).size(), 1);
  EXPECT_EQ(Shown(edit), u"6");
}

// The owner hears of each key that the box is about to take, even one that a number refuses.
TEST_F(TextEditTest, ARefusedDigitIsStillAnnounced) {
  const CTextEdit* edit = AddNumber(Unsigned8, {0, 99, 1, UnsignedDecimal}, 6);
  Type(u"x");
  EXPECT_EQ(Take(ControlEvent::Editing).size(), 1);
  EXPECT_EQ(Shown(edit), u"6");
}

// A release elsewhere ends with the box in the look of the moment.
TEST_F(TextEditTest, AReleaseElsewhereShowsTheCurrentLook) {
  CTextEdit* edit = AddEdit(TextLimits{0, 6}, Text, ControlValue::OfText(u"old"), false);
  MoveTo(700, 700);
  edit->Looks.Text[Look::Focused] = 0xFF00FF00;
  // Changing the table of looks does not recolour the text by itself. That makes the press and
  // release outside the box the cause of the change checked below.
  EXPECT_NE(edit->GetText().GetView()->GetForegroundColor(), 0xFF00FF00);
  Report(700, 700, PointerButtonState::Left);
  Report(700, 700, PointerButtonState::None);
  EXPECT_EQ(edit->GetText().GetView()->GetForegroundColor(), 0xFF00FF00);
}

TEST_F(TextEditTest, LeavingAnAutoCommitBoxCommitsOnce) {
  // Without ActivateOnFocus, gaining the focus through Down adds no Activate of the button's own
  // to the list.
  const CButton* other = AddButton(Root, 100, 300, {{Property::ActivateOnFocus, false}});
  const CTextEdit* edit = AddNumber(Unsigned8, {0, 99, 1, UnsignedDecimal}, 6);
  Type(u"42");
  Press(SCAN_DOWN);
  EXPECT_EQ(Take(ControlEvent::Activate), Numbers{42});

  Focus(*edit);
  Type(u"7");
  Click(*other->GetView());
  // The first digit typed after the focus arrives replaces the old number, so 7 is committed and
  // not 427. The 0 that follows is the clicked button's own activation, which comes after the
  // box's commit.
  EXPECT_EQ(Take(ControlEvent::Activate), (Numbers{7, 0}));

  Focus(*edit);
  Type(u"\b");
  Press(SCAN_DOWN);
  EXPECT_EQ(Shown(edit), u"7") << "an emptied box gets its value back";
}

TEST_F(TextEditTest, TextKeepsToItsLimits) {
  const CTextEdit* edit = AddEdit(TextLimits{3, 6}, Text, ControlValue::OfText(u"old"), false);
  // Two deletions leave "o", shorter than the minimum of 3, so Enter commits nothing and the old
  // text returns.
  Type(u"\b\b\r");
  EXPECT_TRUE(Take(ControlEvent::Activate).empty());
  EXPECT_EQ(Shown(edit), u"old");

  Press({u'\t', EFI_LEFT_SHIFT_PRESSED});
  // Without auto-commit, plus is an ordinary character. "old +x" fills the 6 places, and y and z
  // are dropped.
  Type(u" +xyz\r");
  EXPECT_EQ(Reports.back().Event, ControlEvent::Activate);
  EXPECT_EQ(Reports.back().Text, u"old +x");
}

TEST_F(TextEditTest, PlusCommitsAnAutoCommitTextWithItsFlagSet) {
  CTextEdit* edit = AddEdit(TextLimits{0, 8}, Text, ControlValue::OfText(u"Auto"), true);
  React = [&](ControlEvent, const ControlValue& value) {
    // The flag is up only during the report. Replacing the value here, before the reported text is
    // read, checks that this text does not live in the box's own buffer.
    edit->SetValue(ControlValue::OfText(gEditBoxInputFlags == kEditBoxPlusPressed ? u"1.1" : u"?"));
    EXPECT_TRUE(value.Text() == u"Auto") << "the reported text outlives the new value";
  };
  Type(u"+");
  EXPECT_EQ(Shown(edit), u"1.1");
  EXPECT_EQ(gEditBoxInputFlags, 0);
}

TEST_F(TextEditTest, PasswordIsMaskedAndItsOwnerFiltersEachKey) {
  const CTextEdit* edit = AddEdit(TextLimits{0, 8}, Password, ControlValue::OfText(u""), false);
  const CButton* next = AddButton(Root, 100, 300);
  React = [](ControlEvent, const ControlValue& value) {
    char16_t* typed = value.Character();
    // Character() points at the key being typed and is null for events without one. Writing
    // through it changes what the box takes: '#' is refused and letters become capitals.
    if (typed) *typed = *typed == u'#' ? kRejectedCharacter : ToUpperAscii(*typed);
  };
  Type(u"a#b c-x\b\r");
  EXPECT_EQ(Shown(edit), u"*****");
  EXPECT_EQ(Reports.back().Event, ControlEvent::PasswordEntered);
  EXPECT_EQ(Reports.back().Text, u"AB C-");
  EXPECT_EQ(Focused(), next);
}

TEST_F(TextEditTest, OwnerMayDestroyThePageInTheMiddleOfAKey) {
  AddNumber(Unsigned8, {0, 9, 1, UnsignedDecimal}, 1);
  React = [&](ControlEvent, const ControlValue&) { Root->GetView()->RemoveFromParent(); };
  Type(u"+");
  // Once the owner has removed Root in answer to the first event, the rest of the key's handling
  // must report nothing more.
  EXPECT_EQ(Reports.size(), 1);
}

}  // namespace
