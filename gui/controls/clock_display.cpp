#include "gui/controls/clock_display.h"

#include <algorithm>
#include <string_view>

#include "gui/controls/value_text.h"
#include "gui/scale.h"
#include "gui/text_element.h"
#include "gui/upcalls.h"
#include "platform/calendar.h"
#include "platform/services.h"

namespace {

constexpr std::u16string_view kWeekdayNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                 u"Thursday", u"Friday", u"Saturday"};

// In design pixels.
struct TextSlot {
  int32_t TextSize;
  int32_t X;
  int32_t Width;
  int32_t Height;
  int32_t Quarters;  // of the clock's height, down to the middle of the text
  int32_t Nudge;
};

constexpr TextSlot kDateSlot{12, 0, 70, 15, 1, 4};
constexpr TextSlot kTimeSlot{32, 70, 82, 36, 2, -2};
constexpr TextSlot kWeekdaySlot{12, 0, 70, 15, 3, 0};
constexpr int32_t kIconX = 152;
constexpr int32_t kIconSize = 18;

CTextElement* CreateSlot(CView* parent, const TextSlot& slot) {
  auto* text = CreateElement<CTextElement>(parent);
  if (!text) return nullptr;
  text->TextSize = ScaleY(slot.TextSize);
  text->HorizontalAlign = Alignment::Center;
  text->MultiLine = text->BreakAtWords = false;
  text->GetView()->SetForegroundColor(gfx::kWhite);
  text->GetView()->SetSize(ScaleX(slot.Width), ScaleY(slot.Height));
  return text;
}

void Place(CTextElement& text, const TextSlot& slot, int32_t clockHeight) {
  CView& view = *text.GetView();
  view.SetPosition(ScaleX(slot.X),
                   clockHeight * slot.Quarters / 4 - view.GetHeight() / 2 + ScaleY(slot.Nudge));
}

// The weekday's text size, at most its slot's, at which the language's longest weekday fits.
int32_t FitWeekdays(const CTextElement& text) {
  constexpr int32_t kSmallest = 6;
  gfx::Font font = text.GetFont();
  const int32_t room = text.GetLineRoom();
  WideString names[std::size(kWeekdayNames)];
  for (size_t day = 0; day < std::size(kWeekdayNames); ++day) {
    names[day] = TranslateWord(kWeekdayNames[day]);
  }
  const auto fits = [&] {
    return std::ranges::all_of(
        names, [&](const WideString& name) { return font.MeasureText(name) <= room; });
  };
  while (font.Size > kSmallest && !fits()) --font.Size;
  return font.Size;
}

// Leaves an unchanged text alone, so that the clock is drawn once a minute and not at every tick.
void Show(CTextElement& element, std::u16string_view text) {
  if (!text.empty() && text != element.GetText()) element.SetText(text);
}

}  // namespace

bool CClockDisplay::Build() {
  if (!CControl::Build()) return false;
  DateText_ = CreateSlot(InnerView_, kDateSlot);
  TimeText_ = CreateSlot(InnerView_, kTimeSlot);
  WeekdayText_ = CreateSlot(InnerView_, kWeekdaySlot);
  IconView_ = CView::Create(InnerView_);
  if (!DateText_ || !TimeText_ || !WeekdayText_ || !IconView_) return false;

  GetView()->Interactive = true;
  IconView_->SetSize(ScaleX(kIconSize), ScaleY(kIconSize));
  IconView_->SetX(ScaleX(kIconX));
  Timer_ = GetUiTimerManager().AddCallbackTimer(Callback<>::To<&CClockDisplay::Tick>(this), 1);
  return true;
}

CView* CClockDisplay::GetChildHostView() const { return DateText_->GetView(); }

void CClockDisplay::FinishProperties() {
  Looks.Icon(Look::Normal).ShowOn(*IconView_);
  Looks.Icon(Look::Focused).ShowOn(*IconView_);
  for (CTextElement* text : {DateText_, TimeText_, WeekdayText_}) {
    if (FontGuid) text->FontGuid = *FontGuid;
  }
  WeekdayText_->TextSize = ScaleY(kWeekdaySlot.TextSize);
  WeekdayText_->TextSize = FitWeekdays(*WeekdayText_);
  WeekdayText_->GetView()->Invalidate();
  Place(*DateText_, kDateSlot, GetView()->GetHeight());
  Place(*TimeText_, kTimeSlot, GetView()->GetHeight());
  Place(*WeekdayText_, kWeekdaySlot, GetView()->GetHeight());
  Tick();
}

void CClockDisplay::Tick() {
  EFI_TIME now{};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) return;
  const ControlValue value = ControlValue::OfTime(now);
  Show(*DateText_, FormatSetupValueText(value, ValueKind::Date));
  Show(*TimeText_, FormatSetupValueText(value, ValueKind::ShortTime));
  Show(*WeekdayText_, TranslateWord(kWeekdayNames[GetDayOfWeek(now.Year, now.Month, now.Day)]));
}

void CClockDisplay::UpdateVisualState() {
  const Look idle = Focused_ ? Look::Focused : Look::Normal;
  for (const CTextElement* text : {DateText_, TimeText_, WeekdayText_}) {
    ChangeForeground(*text->GetView(), Looks.Text[Hovered_ ? Look::Hover : idle]);
  }
}

void CClockDisplay::OnClick(const PointerEvent& /*event*/) {
  if (IsEnabled()) Activate();
}

// The page that a click opens takes the pointer away without a word.
void CClockDisplay::OnFocusLost() {
  Hovered_ = false;
  CResponsiveControl::OnFocusLost();
}
