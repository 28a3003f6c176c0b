/*
 * Drives a list box alone and then a form of drop-downs with keys, clicks and drags, and checks
 * what they report, where they stand and which pixels they leave. A drop-down holds a list box of
 * its own: opening it shows that list and stops the page's refresh, and a choice or a cancel
 * closes it and lets the refresh resume. A choice is only reported; the fixture, as owner, writes
 * the value back, and only then does the box show it. Options are always set before the number
 * that selects one of them.
 */
#include "gui/controls/drop_down.h"

#include "gui/controls/list_box.h"
#include "gui/controls/text_label.h"
#include "gui/controls/vertical_list_container.h"
#include "gui/controls/wheel_container.h"
#include "gui/text_element.h"
#include "platform/format.h"
#include "tests/host/basic_controls/control_test.h"

namespace {

OptionList Options(std::initializer_list<std::u16string_view> texts) {
  OptionList list;
  for (const auto text : texts) EXPECT_TRUE(list.Options.Append(WideString::Copy(text)));
  return list;
}

// The numbers have two digits and start at 00, so row 7 reads Option 07 and a row's text gives its
// index.
OptionList Numbered(int count) {
  OptionList list;
  for (int i = 0; i < count; ++i) EXPECT_TRUE(list.Options.Append(Formatted(u"Option %02d", i)));
  return list;
}

class ListBoxTest : public ControlTest {
 protected:
  // The options go in before the value, so that number 0 names a row that exists. The focus comes
  // last, because Fill is what makes the list able to take it.
  CListBox* AddList(OptionList options, const Properties& more = {}) {
    auto* list = Add<CListBox>(Root, {100, 100, 400, 300}, more);
    list->SetAuxData(std::move(options));
    Fill(*list, ValueKind::Option, ControlValue::OfNumber(0));
    Focus(*list);
    return list;
  }
};

TEST_F(ListBoxTest, KeysMoveOneHighlightAndKeepItInSight) {
  const CListBox* list = AddList(Numbered(35));
  // Each pair is a key and the row that it must lead to from the row before. Up at row 0 and Down
  // at row 34 stay where they are. A page is no fixed number of rows: the first Page Down goes
  // from 1 to 19, the next from 19 to 29. Esc returns to row 0, and '-' goes to the last row.
  const std::pair<firmware::Key, size_t> kSteps[] = {
      {SCAN_UP, 0},   {SCAN_DOWN, 1},  {SCAN_PAGE_DOWN, 19}, {SCAN_PAGE_DOWN, 29},
      {SCAN_END, 34}, {SCAN_DOWN, 34}, {SCAN_PAGE_UP, 15},   {SCAN_ESC, 0},
      {u'-', 34},     {SCAN_HOME, 0}};
  for (const auto& step : kSteps) {
    // The pointer difference is the index of the step, which a failure then names.
    SCOPED_TRACE(&step - kSteps);
    Press(step.first);
    const CListItem* row = list->GetItems()[step.second];
    EXPECT_TRUE(row->IsHighlighted());
    EXPECT_TRUE(InSight(*row->GetView()));
    EXPECT_EQ(std::ranges::count_if(list->GetItems(), &CListItem::IsHighlighted), 1);
  }
  // Two choices are reported: 34 by the '-' among the steps, which chooses as well as moves, and 0
  // by this Enter after Home.
  Type(u"\r");
  EXPECT_EQ(Take(ControlEvent::Activate), (Numbers{34, 0})) << "'-' leaves the list interactive";
}

// The list is 300 wide, so both the window and the view that holds the rows are 296.
TEST_F(ListBoxTest, TheRowsWindowStandsOnePixelInAndFourNarrower) {
  const CListBox* list = AddList(Numbered(4));
  const gfx::IntRect box = list->GetView()->GetBounds();
  const gfx::IntRect window = list->GetViewport().GetView()->GetBounds();
  EXPECT_EQ(window.Left, box.Left + 1);
  EXPECT_EQ(window.Width(), box.Width() - 4);
  EXPECT_EQ(list->GetChildHostView()->GetWidth(), box.Width() - 4);
}

TEST_F(ListBoxTest, OnlyAClickOutsideCancels) {
  const CListBox* list = AddList(Numbered(4), {{Property::CancelOnOutsidePress, true}});
  Click(*list->GetItems()[2]->GetView());
  // The count is checked before Take empties the list: a click on a row gives one report and no
  // cancel beside it. The second click, at 700, 700, is well outside the box, which ends at 400,
  // 300.
  ASSERT_EQ(Reports.size(), 1);
  EXPECT_EQ(Take(ControlEvent::Activate), Numbers{2});
  Click(700, 700);
  EXPECT_EQ(Take(ControlEvent::Cancel).size(), 1);
}

TEST_F(ListBoxTest, InAPopupAChoiceEndsTheModalLoop) {
  AddList(Numbered(4));
  // The flag is set by hand in place of a real popup. With it the choice goes into the globals and
  // asks the modal loop to quit, and the owner hears nothing.
  gListPopupActive = true;
  Press(SCAN_DOWN);
  Type(u"\r");
  EXPECT_TRUE(gListPopupChosen && GetUiState().ModalQuitRequested);
  EXPECT_EQ(gListChoiceIndex, 1);
  EXPECT_TRUE(Reports.empty());
}

// Each row is as tall as its lines, and the rows follow one another without a gap or an overlap.
TEST_F(ListBoxTest, ALongOptionMakesItsOwnRowTaller) {
  constexpr int32_t kRowHeight = 34;
  // The width of 240 replaces the usual 300, and the assertion below makes sure that the text
  // really wraps. The first line is part of the row height and each further line adds one line
  // height, so two lines of 20 pixels would make a row of 34 + 20 = 54.
  const CListBox* list = AddList(
      Options({u"Short", u"TPM2 HierarchyControl (TPM_RH_OWNER YES, TPM_RH_PLATFORM NO)", u"Last"}),
      {{Property::RowHeight, kRowHeight}, {Property::Width, 240}});
  SaveScreenshot("list_box_long_option");
  const auto rows = list->GetItems();
  const CTextElement& longText = rows[1]->GetText();
  ASSERT_GT(longText.CountLines(), 1U);
  for (const CListItem* row : rows) {
    const size_t lines = row->GetText().CountLines();
    EXPECT_EQ(row->GetView()->GetHeight(),
              kRowHeight + static_cast<int32_t>(lines - 1) * longText.GetLineHeight());
    EXPECT_EQ(row->GetText().GetView()->GetHeight(), row->GetView()->GetHeight());
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->GetView()->GetBounds().Top, rows[i - 1]->GetView()->GetBounds().Bottom);
  }
}

// A form of twelve rows, each a caption and a drop-down of fifteen options.
class DropDownTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    auto* page = Add<CPageContainer>(Root, {0, 0, 1024, 768});
    Form = Add<CVerticalListContainer>(page, {20, 150, 760, 606});
    for (int i = 0; i < 12; ++i) AddRow();
    // The owner's part: the chosen number goes back into the control that reported it. Without
    // this the box would go on showing the old option.
    React = [this](ControlEvent event, const ControlValue& value) {
      if (event == ControlEvent::Activate) Reports.back().From->SetValue(value);
    };
  }

  void AddRow() {
    auto* row = Add<CWheelContainer>(Form, {0, 0, 720, 38},
                                     {{Property::FocusedBackgroundColor, 0x40FFFFFF}});
    // Add has bound the row to the fixture as well. Clearing its handler leaves the drop-downs as
    // the only source of reports from a row.
    row->SetEventHandler(nullptr);
    Add<CTextLabel>(row, {0, 0, 450, 34})->SetText(u"Question");
    auto* box = Add<CDropDown>(row, {0, 0, 240, 34},
                               {{Property::MarginX, 5},
                                {Property::MarginY, 7},
                                {Property::ItemTextColor, gfx::kWhite},
                                {Property::ItemFocusedTextColor, gfx::kBlack},
                                {Property::ItemFocusedBackgroundColor, kAccent}});
    box->SetAuxData(Numbered(15));
    Fill(*box, ValueKind::Option, ControlValue::OfNumber(0));
    Boxes.push_back(box);
  }

  static gfx::IntRect ListBounds(const CDropDown& box) {
    return box.GetList().GetView()->GetBounds();
  }

  CVerticalListContainer* Form = nullptr;
  std::vector<CDropDown*> Boxes;
};

// Goes through all twelve boxes, from one with room below it to one that has to open upwards. The
// screen is recorded before each opening and has to be the same, pixel for pixel, after Esc.
TEST_F(DropDownTest, ListOpensWhereItFitsAndLeavesNoTrace) {
  for (const CDropDown* box : Boxes) {
    Focus(*box);
    const std::vector<uint32_t> closed = Display.Pixels();
    Type(u"\r");
    EXPECT_TRUE(InSight(*box->GetList().GetView()));
    EXPECT_FALSE(gRefreshAllowed);
    // The list keeps 2 pixels from the box when it opens downwards and 6 when it opens upwards.
    if (box == Boxes.front())
      EXPECT_EQ(ListBounds(*box).Top, box->GetView()->GetBounds().Bottom + 2);
    if (box == Boxes.back()) {
      EXPECT_EQ(ListBounds(*box).Bottom, box->GetView()->GetAbsoluteY() - 6);
      SaveScreenshot("drop_down_upward");
    }
    Press(SCAN_ESC);
    EXPECT_TRUE(gRefreshAllowed);
    EXPECT_TRUE(Display.Pixels() == closed);
  }
  // The focus is on the last box, index 11, so Up has to reach index 10.
  Press(SCAN_UP);
  EXPECT_EQ(Focused(), Boxes[10]) << "raising the rows has not changed their order";
}

TEST_F(DropDownTest, ChoosesByKeyAndByPointer) {
  const CDropDown& box = *Boxes[1];
  Focus(box);
  // On the closed box '-' chooses the last option, 14, at once, and Enter then opens the list
  // there. Up and Enter choose 13, and the pointer chooses 7, which makes the three reports below.
  Type(u"-\r");
  EXPECT_TRUE(InSight(*box.GetList().GetItems()[14]->GetView())) << "opens at the selection";
  Press(SCAN_UP);
  Type(u"\r");

  // The chosen row lies over another question's box.
  Click(*box.GetView());
  Click(*box.GetList().GetItems()[7]->GetView());
  EXPECT_EQ(Take(ControlEvent::Activate), (Numbers{14, 13, 7}));
  EXPECT_FALSE(box.IsOpen());
  EXPECT_TRUE(box.GetValueText().GetText() == u"Option 07");

  // A click outside closes the list without a choice. Take has just emptied the reports, so any
  // new one would show.
  Click(*box.GetView());
  Click(900, 700);
  EXPECT_FALSE(box.IsOpen());
  EXPECT_TRUE(Take(ControlEvent::Activate).empty());
}

TEST_F(DropDownTest, DraggingTheOpenListScrollsIt) {
  const CDropDown& box = *Boxes[0];
  Focus(box);
  Type(u"\r");
  // The drag starts on a row and ends with a release, which must not count as choosing that row.
  // Pulling the rows up by 150 pixels brings the last one into sight.
  MoveTo(*box.GetList().GetItems()[8]->GetView());
  Drag(0, -150);
  EXPECT_TRUE(box.IsOpen());
  EXPECT_TRUE(InSight(*box.GetList().GetItems()[14]->GetView()));
}

// A text in place of an option's number is a binding error: it is logged, and chooses nothing.
TEST_F(DropDownTest, AValueOfAnotherTypeKeepsTheChoiceAndIsLogged) {
  CDropDown& box = *Boxes.front();
  box.SetValue(ControlValue::OfNumber(3));
  box.SetValue(ControlValue::OfText(u"Option 09"));
  // The list is given the wrong type directly too, since it checks its values apart from the box.
  // Both have to stay at 3, which the two Enters confirm by opening the list and choosing the
  // highlighted row.
  box.GetList().SetValue(ControlValue::OfText(u"Option 09"));
  EXPECT_TRUE(box.GetValueText().GetText() == u"Option 03");
  Focus(box);
  Type(u"\r\r");
  EXPECT_EQ(Take(ControlEvent::Activate).back(), 3);
  EXPECT_THAT(
      StatusCodes.DebugLines,
      testing::Each(testing::HasSubstr("given a text where it shows the number of an option")));
  // One line from the box and one from its list. The count is needed because the check of each
  // line would also pass on an empty log.
  EXPECT_EQ(StatusCodes.DebugLines.size(), 2);
}

TEST_F(DropDownTest, ShrunkenListKeepsNoOldRow) {
  CDropDown& box = *Boxes.back();
  Focus(box);
  // The list is open at row 14 when its options shrink to two. The highlight has to fall back to
  // the last row left, so Enter reports 1, and the rows that are gone must not stay on the screen.
  Type(u"-\r");
  box.SetAuxData(Options({u"Yes", u"No"}));
  Settle();
  EXPECT_THAT(Texts(box.GetList().GetView()), testing::ElementsAre(u"Yes", u"No"));
  EXPECT_TRUE(EqualsFullRedraw());
  Type(u"\r");
  EXPECT_EQ(Take(ControlEvent::Activate).back(), 1);
}

TEST_F(DropDownTest, RefreshResumesHoweverAnOpenListGoesAway) {
  // The list can go away without a key or a click of its own: its box is hidden, its view is taken
  // off the page, or the key listeners are dropped. In each case the refresh has to resume, or the
  // page would stand still from then on.
  const std::function<void(CDropDown&)> kEndings[] = {
      [](CDropDown& box) { box.SetState(WidgetState::Hidden); },
      [](CDropDown& box) { box.GetView()->RemoveFromParent(); },
      [](CDropDown&) { ResetKeyListeners(); }};
  for (size_t i = 0; i < std::size(kEndings); ++i) {
    // Each ending gets a box of its own, because the first two leave theirs unusable.
    Focus(*Boxes[i]);
    Type(u"\r");
    ASSERT_FALSE(gRefreshAllowed);
    kEndings[i](*Boxes[i]);
    Pass(2);
    EXPECT_TRUE(gRefreshAllowed) << i;
  }
}

TEST_F(DropDownTest, MarkupColorsLastOnlyAsLongAsTheirOption) {
  CDropDown& box = *Boxes[0];
  const auto expect = [&](OptionList options, uint64_t index, std::u16string_view text,
                          gfx::Color color) {
    box.SetAuxData(std::move(options));
    box.SetValue(ControlValue::OfNumber(index));
    EXPECT_TRUE(box.GetValueText().GetText() == text);
    EXPECT_EQ(box.GetValueText().GetView()->GetForegroundColor(), color);
  };
  // The markup gives a length, a text colour and a background: 03 keeps Hot of Hotter. Plain
  // options set afterwards must bring back the usual colours.
  constexpr std::u16string_view kHot = u"[:C 03 FFFF8000 FF400000]Hotter";
  expect(Options({u"Cool", kHot}), 1, u"Hot", 0xFFFF8000);
  EXPECT_EQ(box.GetList().GetItems()[1]->GetView()->GetBackgroundColor(), 0xFF400000);
  expect(Options({u"Cool", u"Warm"}), 1, u"Warm", gfx::kWhite);
  EXPECT_EQ(box.GetList().GetItems()[1]->GetView()->GetBackgroundColor(), 0);

  // The third entry is no option but a text for the closed box. With Y the box shows Stop, the
  // first 4 letters, without a border, although option 0 is selected. With N the selected option
  // shows as usual, and the list has two rows either way.
  expect(Options({u"Off", u"On", u"[:Y 04 R    ]Stopped"}), 0, u"Stop", 0xFFFF0037);
  EXPECT_FALSE(box.GetView()->GetDrawBorder());
  expect(Options({u"Off", u"On", u"[:N 04 R    ]Stopped"}), 1, u"On", gfx::kWhite);
  EXPECT_TRUE(box.GetView()->GetDrawBorder());
  EXPECT_EQ(box.GetList().GetItems().size(), 2);
}

// Only a look with a fill of its own changes the box's fill: hover-while-focused has none here, so
// the focus that arrives under the pointer keeps the hover's.
TEST_F(DropDownTest, ALookWithoutAFillKeepsTheOneBefore) {
  constexpr gfx::Color kNormal = 0xFF102030;
  constexpr gfx::Color kHover = 0xFF405060;
  CDropDown& box = *Boxes[0];
  box.ApplyProperties(
      std::initializer_list<PROPERTY_ITEM>{{Property::FillBackground, true},
                                           {Property::FillColor, kNormal},
                                           {Property::HoverFillColor, kHover},
                                           {Property::HoverTextColor, gfx::kWhite}});
  // Reads a pixel just inside the corner, away from the text, once drawing has settled. The OR
  // with black fills in the alpha byte, so that the pixel can be compared with opaque colours.
  const auto fill = [&] {
    Settle();
    const gfx::IntRect bounds = box.GetView()->GetBounds();
    return Display.Pixel(bounds.Left + 5, bounds.Top + 5) | gfx::kBlack;
  };
  EXPECT_EQ(fill(), kNormal);
  MoveTo(*box.GetView());
  EXPECT_EQ(fill(), kHover);
  // The pointer still rests on the box, so this is the look that has no fill of its own.
  Focus(box);
  EXPECT_EQ(fill(), kHover);

  // The property is applied to the box, and the list it owns has to receive it too.
  box.ApplyProperties(std::initializer_list<PROPERTY_ITEM>{{Property::Interactive, true}});
  EXPECT_TRUE(box.GetList().GetView()->Interactive);
}

}  // namespace
