/*
 * Builds one page of sample controls at fixed places on a 1024 by 768 area, for tests to draw and
 * to drive with input. BuildGallery creates the page within a layout batch and passes its host
 * view and the event handler to a Builder, which adds the columns of looks, the lists, the time
 * controls and the graphs in turn. Creating a control can yield null, and the helpers hand that
 * null on, so a failure leaves a gap and the rest is still attempted. The controls name their
 * pictures by number, so AddGalleryPictures has to register those numbers before they can be
 * shown.
 */
#include "tests/host/gui/gallery.h"

#include "gui/controls/animated_list_container.h"
#include "gui/controls/busy_indicator.h"
#include "gui/controls/clock_display.h"
#include "gui/controls/date_picker.h"
#include "gui/controls/dial_gauge.h"
#include "gui/controls/drop_down.h"
#include "gui/controls/fan_curve_container.h"
#include "gui/controls/flow_container.h"
#include "gui/controls/horizontal_list_container.h"
#include "gui/controls/image_button.h"
#include "gui/controls/image_toggle.h"
#include "gui/controls/labeled_panel.h"
#include "gui/controls/line_graph.h"
#include "gui/controls/list_box.h"
#include "gui/controls/navigable_page_container.h"
#include "gui/controls/progress_bar.h"
#include "gui/controls/scroll_stack_container.h"
#include "gui/controls/shape_icon.h"
#include "gui/controls/text_edit.h"
#include "gui/controls/time_picker.h"
#include "gui/controls/tree_node_container.h"
#include "gui/controls/two_position_switch.h"
#include "gui/controls/value_row.h"
#include "gui/controls/vertical_list_container.h"
#include "platform/format.h"
#include "tests/support/control_builder.h"

namespace {

using enum Property;
using Properties = std::initializer_list<PROPERTY_ITEM>;

// The first five count up from 1. kGraphFill has a fixed number of its own, and no control below
// is given it as a property.
enum Picture : uint16_t { kGrey = 1, kLit, kDim, kDot, kLitDot, kGraphFill = 1838 };

constexpr gfx::Color kBand = 0x401CECFE;

// Handed to the controls by address, which its static storage keeps valid however long a page
// lives. In both curves Y falls as X grows, which on a screen is a rising line.
constexpr FAN_PROFILE kFan{.Standard = {{10, 40, 90, 140, 190}, {70, 60, 40, 20, 5}},
                           .Manual = {{0, 100, 200, 300, 400}, {200, 170, 120, 50, 10}}};
// The word struct is needed: using enum Property brings in an enumerator called GraphDisplay,
// which hides the type of that name.
constexpr struct GraphDisplay kCurveDisplay {
  .ProfileMode = true
};
constexpr struct GraphDisplay kSampleDisplay {
  .FullScale = 100
};

constexpr gfx::IntRect At(int32_t x, int32_t y, int32_t width, int32_t height) {
  return gfx::IntRect::FromSize(x, y, width, height);
}

// Sets the limits or options first, then the format and the value last, so that a value such as
// option 1 arrives when the list it refers to is in place. A null control passes through, which
// lets calls be nested without checks.
template <typename T>
T* Fill(T* control, ValueKind kind, const ControlValue& value, AuxData limits = {}) {
  if (!control) return nullptr;
  control->SetAuxData(std::move(limits));
  control->SetFormat(kind);
  control->SetValue(value);
  return control;
}

OptionList Options(int count) {
  OptionList list;
  // The append is part of the loop condition, so a failed one ends the list early with the options
  // it already has. Options(6) gives "Option 0" to "Option 5".
  for (int i = 0; i < count && list.Options.Append(Formatted(u"Option %d", i));) ++i;
  return list;
}

// Column_ is where Next puts the coming control and which look Show gives it, and X_ is the left
// edge of the next column. AddLooks alone moves them; the other groups use absolute positions.
class Builder {
 public:
  Builder(CView* page, OwnerHandler<CControl> handler) : Page_(page), Handler_(handler) {}

  // One column each for the normal, the hovered, the focused and the disabled look.
  void AddLooks() {
    for (const Look look : {Look::Normal, Look::Hover, Look::Focused, Look::Disabled}) {
      // The columns start at x = 10, 180, 350 and 520. Each restarts at y = 10, and controls 160
      // wide leave a gap of 10.
      Column_ = {X_, 10, look};
      X_ += 170;
      AddColumn();
    }
  }

  void AddLists() {
    auto* list = AddControl<CVerticalListContainer>(Page_, At(700, 10, 310, 250),
                                                    {{BackgroundColor, kPanelColor}});
    for (int i = 0; i < 20; ++i) {
      // Disables rows 2, 6, 10, 14 and 18, so that moving through the list has to deal with
      // disabled rows between enabled ones.
      const auto state = i % 4 == 2 ? WidgetState::Disabled : WidgetState::Normal;
      AddFormRow(HostOf(list), Formatted(u"Row %d", i), state, Handler_);
    }

    auto* tree = AddControl<CVerticalListContainer>(Page_, At(10, 280, 200, 150),
                                                    {{BackgroundColor, kPanelColor}});
    for (const auto* title : {u"Advanced", u"Boot", u"Tools"}) {
      auto* node = AddNode(HostOf(tree), title, true);
      for (const auto* item : {u"First item", u"Second item"}) AddNode(HostOf(node), item, false);
      // Expands Boot alone, after its two items are in, so the tree has both an open node and
      // others that are not opened here.
      if (node && title[0] == u'B') node->Expand();
    }

    Bind(Fill(AddControl<CListBox>(Page_, At(220, 280, 150, 150),
                                   {{ListAutoHeight, false}, {ItemFocusedBackgroundColor, kBand}}),
              ValueKind::Option, ControlValue::OfNumber(1), Options(6)),
         Handler_);

    auto* stack = AddControl<CScrollStackContainer>(
        Page_, At(380, 280, 130, 150),
        {{Orientation, Axis::Vertical}, {Spacing, 4}, {BackgroundColor, kPanelColor}});
    // The handler is paired with its owner by hand here instead of through Bind. The cast gives
    // the owner the type that the handler is declared for.
    if (stack) stack->SetEventHandler({static_cast<CControl*>(stack), Handler_});
    AddButtons(stack, 6);
    AddButtons(
        AddControl<CFlowContainer>(Page_, At(520, 280, 230, 70), {{SpacingX, 4}, {SpacingY, 4}}),
        4);
    AddButtons(AddControl<CHorizontalListContainer>(Page_, At(520, 360, 230, 30), {{Spacing, 4}}),
               5);
    AddButtons(AddControl<CAnimatedListContainer>(
                   Page_, At(900, 660, 110, 100),
                   {{Orientation, Axis::Vertical}, {BackgroundColor, kPanelColor}}),
               3);
    AddButtons(
        AddControl<CNavigablePageContainer>(Page_, At(520, 400, 110, 30), {{TimerPeriod, 5}}), 1);
  }

  void AddTimes() {
    Bind(AddControl<CClockDisplay>(Page_, At(770, 270, 170, 44), {{Icon, kDot}}), Handler_);
    // Properties is an initializer list and refers to an array that lives as long as this local.
    // It may be passed down to both pickers, but must not be kept after the function returns.
    const Properties editor{{FieldWidth, 40},       {FieldHeight, 24},
                            {UpButtonImage, kGrey}, {DownButtonImage, kDim},
                            {SetButtonImage, kLit}, {CancelButtonImage, kDim}};
    // 29 February exists only in leap years, and the hour, minute and second have one digit each.
    // Both pickers take this same moment and show their part of it.
    const auto now = ControlValue::OfTime({2024, 2, 29, 7, 5, 9});
    auto* date = Bind(
        Fill(AddControl<CDatePicker>(Page_, At(760, 325, 125, 30), editor), ValueKind::Date, now),
        Handler_);
    Bind(Fill(AddControl<CTimePicker>(Page_, At(890, 325, 125, 30), editor), ValueKind::Time, now),
         Handler_);
    // Enter goes to the date picker alone, so the two pickers on the page are in different states.
    if (date) date->OnKey(KeyAction::Enter);
  }

  void AddGraphs() {
    auto* fan = AddControl<CFanCurveContainer>(
        Page_, At(10, 480, 515, 266),
        {{GraphLeft, 10}, {GraphTop, 10}, {FanProfile, &kFan}, {BackgroundColor, kPanelColor}});
    // Adds one button for each point of the manual curve, in the order of the points. Point 1 at
    // (100, 170) gets the rectangle from (100, 165) to (121, 186). They are all in place before
    // the container is put into manual mode.
    for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
      auto* point = AddControl<CButton>(
          HostOf(fan), At(kFan.Manual.X[i], kFan.Manual.Y[i] - 5, 21, 21), {{Image, kLitDot}});
      if (point) point->UpdateVisualState();
    }
    // Bind hands back the control it was given, so a container that could not be created skips the
    // mode change.
    if (Bind(fan, Handler_)) fan->SetMode(FanMode::Manual);

    AddControl<CLineGraph>(
        Page_, At(540, 480, 200, 80),
        {{GraphDisplay, &kCurveDisplay}, {FanProfile, &kFan}, {BackgroundColor, kPanelColor}});
    if (auto* graph = AddControl<CLineGraph>(Page_, At(540, 570, 200, 80),
                                             {{GraphDisplay, &kSampleDisplay}})) {
      // A sawtooth from 30 to 79: sample 49 is 79 and sample 50 starts again at 30. It stays below
      // the full scale of 100.
      for (size_t i = 0; i < graph->Samples.size(); ++i) graph->Samples[i] = 30 + i % 50;
    }
    Fill(AddControl<CDialGauge>(Page_, At(760, 450, 200, 200),
                                {{StartAngle, 45}, {EndAngle, 315}, {BackgroundColor, 0xFFC0C0C0}}),
         ValueKind::Unsigned16, ControlValue::OfNumber(450));
    Fill(AddControl<CProgressBar>(Page_, At(540, 670, 200, 16)), ValueKind::Unsigned32,
         ControlValue::OfNumber(60));
    AddControl<CShapeIcon>(Page_, At(10, 450, 730, 10));
    SetCaption(
        AddControl<CLabeledPanel>(Page_, At(540, 700, 120, 40), {{BackgroundColor, kPanelColor}}),
        u"Panel");
    if (auto* busy = AddControl<CBusyIndicator>(Page_, At(690, 700, 40, 40))) {
      // Set before Run, so the indicator never turns without its picture.
      busy->RotatingImageId = kLit;
      busy->Run(true);
    }
  }

 private:
  // Adds eight controls in the look of the current column. The last starts at y = 10 + 7 * 32 =
  // 234 and ends at 262, above the lists and clocks that begin at 270, so a ninth would run into
  // them.
  void AddColumn() {
    const Properties framed{{DrawBorder, true},
                            {FillBackground, true},
                            {HoverTextColor, gfx::kWhite},
                            {TextAlignment, Alignment::Center},
                            {VerticalTextAlignment, Alignment::Center}};
    const Properties pictured{{Image, kGrey}, {FocusedImage, kLit}, {HoverImage, kDim}};
    Show(SetCaption(Next<CTextLabel>({{HoverBackgroundColor, kBand}}), u"Label"));
    Show(SetCaption(Next<CButton>(framed), u"Button"));
    Show(Fill(Next<CTextEdit>({{MarginX, 6}, {MarginY, 4}}), ValueKind::Text,
              ControlValue::OfText(u"Edit"), TextLimits{0, 12}));
    Show(Fill(Next<CDropDown>({{MarginX, 6}, {MarginY, 4}, {ItemFocusedBackgroundColor, kBand}}),
              ValueKind::Option, ControlValue::OfNumber(0), Options(12)));
    Show(
        Fill(Next<CTwoPositionSwitch>({{OnImage, kGrey}, {OffImage, kDim}, {FocusedOnImage, kLit}}),
             ValueKind::Flag, ControlValue::OfNumber(1)));
    Show(SetCaption(Next<CValueRow>({{IndicatorImage, kDot},
                                     {IndicatorHotImage, kLitDot},
                                     {FocusedBackgroundColor, kBand}}),
                    u"Value row"));
    Show(Next<CImageButton>(pictured));
    Show(Next<CImageToggle>(pictured));
  }

  template <typename T>
  T* Next(Properties properties) {
    // The exchange returns the old Y and moves Column_ on by 32, a height of 28 and a gap of 4,
    // giving 10, 42, 74 and so on. It happens before the control is created, so a failure leaves a
    // gap and does not shift the rest.
    return AddControl<T>(Page_, At(Column_.X, std::exchange(Column_.Y, Column_.Y + 32), 160, 28),
                         properties);
  }

  void Show(CControl* control) const {
    const bool disabled = Column_.Shown == Look::Disabled;
    // Disabled is a state set through Bind, while the hovered and focused looks come from calling
    // the control's event methods directly. That way a whole column can look focused at once,
    // which real focus would not allow.
    if (!Bind(control, Handler_, disabled ? WidgetState::Disabled : WidgetState::Normal)) return;
    if (Column_.Shown == Look::Hover) control->OnPointerOver({});
    if (Column_.Shown == Look::Focused) control->OnFocusGained();
  }

  CTreeNodeContainer* AddNode(CView* parent, std::u16string_view title, bool expandable) const {
    auto* node = AddControl<CTreeNodeContainer>(parent, At(0, 0, 200, 23),
                                                {{AutoHeight, true},
                                                 {Expandable, expandable},
                                                 {CollapsedArrowImage, kDot},
                                                 {ExpandedArrowImage, kLitDot},
                                                 {TreeHoverIconImage, kDot},
                                                 {TreeHoverIconHotImage, kLitDot}});
    // Returns the node so that AddLists can put children into it, or null if it could not be
    // created.
    return Bind(SetCaption(node, title), Handler_);
  }

  void AddButtons(const CControl* container, int count) const {
    for (int i = 0; i < count; ++i) {
      // Every button starts at (0, 0); its place is left to the container.
      auto* button = AddControl<CButton>(HostOf(container), At(0, 0, 100, 30),
                                         {{FillBackground, true},
                                          {TextAlignment, Alignment::Center},
                                          {VerticalTextAlignment, Alignment::Center}});
      Bind(SetCaption(button, Formatted(u"Item %d", i)), Handler_);
    }
  }

  CView* Page_;
  OwnerHandler<CControl> Handler_;
  int32_t X_ = 10;
  struct {
    int32_t X;
    int32_t Y;
    Look Shown;
  } Column_{};
};

}  // namespace

// The first three pictures are 160 by 28, exactly the size that Next gives a control. The two dots
// are 12 by 12 and serve as icons, indicators, arrows and the points of the fan curve.
void AddGalleryPictures(TestPictures& pictures) {
  pictures.Add(kGrey, 160, 28, 0xFF3A4A58, 6);
  pictures.Add(kLit, 160, 28, 0xFF127A85, 6);
  pictures.Add(kDim, 160, 28, 0xFF26323C, 6);
  pictures.Add(kDot, 12, 12, gfx::kWhite, 6);
  pictures.Add(kLitDot, 12, 12, kAccent, 6);
  pictures.Add(kGraphFill, 8, 8, 0x801CECFE);
}

CPageContainer* BuildGallery(CView* parent, OwnerHandler<CControl> handler) {
  // Stays open until the function returns, so it spans the creation of the page and everything the
  // Builder adds.
  const CLayoutBatch batch;
  auto* page = AddControl<CPageContainer>(parent, At(0, 0, 1024, 768),
                                          {{BackgroundColor, 0xFF0A1016}, {TimerPeriod, 10}});
  Builder builder{HostOf(page), handler};
  builder.AddLooks();
  builder.AddLists();
  builder.AddTimes();
  builder.AddGraphs();
  return page;
}
