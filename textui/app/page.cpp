#include "textui/app/page.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/questions/special_controls.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "resources/strings.h"
#include "textui/app/application.h"
#include "textui/drawing.h"

namespace {

struct RootLabel {
  Str Prompt;
  Str Help;
};

constexpr RootLabel kRootLabels[] = {
    {Str::LoadFailSafeDefaultsTitle, Str::LoadFailSafeDefaultsHelp},
    {Str::LoadOptimizedDefaultsTitle, Str::LoadOptimizedDefaultsHelp},
    {Str::SaveAndExitTitle, Str::SaveAndExitHelp},
    {Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingHelp},
    {Str::SaveAndResetTitle, Str::SaveAndResetHelp},
    {Str::ResetWithoutSavingTitle, Str::ResetWithoutSavingHelp},
};

const FRAME_LAYOUT& LayoutOf(FrameKind kind) {
  return *std::ranges::find(gFrameLayout, kind, &FRAME_LAYOUT::Kind);
}

void ShowOwnString(TM_MULTILINE_TEXT& text, Str id) {
  text.SetString(gModuleHiiHandle, static_cast<EFI_STRING_ID>(id));
}

void SpreadOverFrame(TM_MULTILINE_TEXT& text, FrameKind kind, TextAlignment alignment) {
  const FRAME_LAYOUT& frame = LayoutOf(kind);
  const size_t margin = frame.Bordered ? 2 : 1;
  text.Frame = kind;
  text.MoveTo(frame.Area.Column + margin, frame.Area.Row);
  text.Resize(frame.Area.Width - 2 * margin, frame.Area.Height);
  text.SetColors(frame.Foreground, frame.Background);
  text.SetAlignment(alignment);
}

// The space between the frames looks like the main frame.
void ClearFrames() {
  ClearScreenBuffer();
  MarkScreenDirty();
  const FRAME_LAYOUT& main = LayoutOf(FrameKind::Main);
  ClearFrame({.Kind = main.Kind,
              .Area = {0, 0, gScreenColumns, LayoutOf(FrameKind::BottomLine).Area.Row},
              .Foreground = main.Foreground,
              .Background = main.Background});
  std::ranges::for_each(gFrameLayout, ClearFrame);
}

// The pattern for the rows of a list is no row itself: as a one-of, it would "repair" the language
// or the boot order to its one dummy option.
bool IsTemplate(const SETUP_CONTROL& control) {
  const auto special = FindSpecialControlRecord(control);
  return special && special->IsTemplate();
}

EFI_STATUS StoreValue(const SETUP_CONTROL& control, const TM_CONTROL_EVENT& event) {
  if (control.Type == CONTROL_TYPE::OrderedList && IsOrderVariable(event.VariableIndex)) {
    return SetCachedOrderEntries(event.VariableIndex, event.Offset, event.Value);
  }
  return SetCachedValue(event.VariableIndex, event.Offset, event.Value);
}

}  // namespace

bool CanShowTextPage(uint16_t pageId) {
  const SETUP_PAGE* page = GetPageByIndex(pageId);
  return page && (pageId == kRootPage || page->IsPresent());
}

TM_PAGE::TM_PAGE(TM_APPLICATION& application, uint16_t pageId, std::span<const TM_TAB_ENTRY> tabs)
    : Application_(application),
      Id_(pageId),
      Main_(LayoutOf(FrameKind::Main)),
      Tabs_(pageId, tabs) {}

EFI_STATUS TM_PAGE::Init() {
  SpreadOverFrame(Title_, FrameKind::Title, TextAlignment::Center);
  SpreadOverFrame(Help_, FrameKind::Help, TextAlignment::Left);
  SpreadOverFrame(Legend_, FrameKind::Legend, TextAlignment::Left);
  SpreadOverFrame(BottomLine_, FrameKind::BottomLine, TextAlignment::Center);
  ShowOwnString(Legend_, Str::KeyLegend);
  ShowOwnString(BottomLine_, Str::DefaultPageSubtitle);

  const CellRect tabRow = LayoutOf(FrameKind::PageTabs).Area;
  Tabs_.Frame = FrameKind::PageTabs;
  Tabs_.MoveTo(tabRow.Column + kControlMargin, tabRow.Row);
  Tabs_.Resize(tabRow.Width - kControlMargin, tabRow.Height);
  Tabs_.BindCallback(this);

  Main_.BindCallback(this);
  const EFI_STATUS status = Id_ == kRootPage ? AddRootLabels() : AddFormControls();
  Main_.FocusFirst();
  return status;
}

EFI_STATUS TM_PAGE::AddFormControls() {
  for (const SETUP_CONTROL* control : GetPageByIndex(Id_)->Controls) {
    if (!IsTemplate(*control) && Main_.AddControl(*control) == EFI_OUT_OF_RESOURCES) {
      return EFI_OUT_OF_RESOURCES;
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS TM_PAGE::AddRootLabels() {
  for (const RootLabel& label : kRootLabels) {
    const EFI_IFR_TEXT opcode{.Header = {EFI_IFR_TEXT_OP, sizeof(EFI_IFR_TEXT), 0},
                              .Statement = {static_cast<EFI_STRING_ID>(label.Prompt),
                                            static_cast<EFI_STRING_ID>(label.Help)}};
    const Ref<IfrPackage> package = IfrPackage::FromOpcodes(BytesOf(opcode));
    if (!package) return EFI_OUT_OF_RESOURCES;
    const EFI_STATUS status = Main_.AddControl({.HiiHandle = gModuleHiiHandle,
                                                .Flags = kControlValid,
                                                .Type = CONTROL_TYPE::Label,
                                                .Question = package->First(),
                                                .Package = package});
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS TM_PAGE::Paint() {
  Main_.RenewFocus();
  if (Main_.IsEditing()) return Main_.Paint();

  ClearFrames();
  const EFI_STATUS status = Main_.Paint();
  Tabs_.Paint();
  ChooseTexts();
  for (TM_MULTILINE_TEXT* text : {&Title_, &Help_, &Legend_, &BottomLine_}) text->Paint();
  return status;
}

void TM_PAGE::ChooseTexts() {
  const SETUP_PAGE* page = GetPageByIndex(Id_);
  if (page && page->IsPresent() && page->Title != 0) {
    Title_.SetString(page->HiiHandle, page->Title);
  } else {
    ShowOwnString(Title_, Str::DefaultPageTitle);
  }
  const TM_CONTROL* focused = Main_.FocusedControl();
  if (focused && focused->Control.Help != 0) {
    Help_.SetString(focused->Control.HiiHandle, focused->Control.Help);
  } else {
    ShowOwnString(Help_, Str::NoHelp);
  }
}

EFI_STATUS TM_PAGE::OnInput(TM_INPUT_EVENT& event) {
  if (const EFI_STATUS status = Main_.OnInput(event); status != EFI_UNSUPPORTED) return status;
  if (event.Kind == InputKind::Tick) return EFI_UNSUPPORTED;
  if (IsHeldBack(event)) return EFI_SUCCESS;

  if (event.Kind == InputKind::Key && Main_.MoveFocus(event.Action())) return EFI_SUCCESS;
  if (!EFI_ERROR(Help_.OnInput(event)) || !EFI_ERROR(Tabs_.OnInput(event))) return EFI_SUCCESS;
  const bool left = event.Action() == KeyAction::Escape && Application_.GoBack();
  return left ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

// While the page's values do not agree, the user stays with the control that was just changed.
bool TM_PAGE::IsHeldBack(const TM_INPUT_EVENT& event) const {
  const KeyAction action = event.Action();
  const bool leadsAway = event.Kind == InputKind::Key
                             ? action != KeyAction::None || Application_.IsHotKey(event.Key)
                             : action == KeyAction::Escape;
  return leadsAway && Application_.ReportInconsistency();
}

void TM_PAGE::OnControlEvent(TM_OBJECT& object, const TM_CONTROL_EVENT& event) {
  const SETUP_CONTROL& control = static_cast<TM_CONTROL&>(object).Control;
  switch (event.Kind) {
    case ControlEventKind::GoToPage:
      FollowLink(control, event.Index);
      break;
    case ControlEventKind::PageSelected:
      Application_.GoToTab(event.Index);
      break;
    case ControlEventKind::ValueChanged:
      StoreValue(control, event);
      break;
    default:
      break;
  }
}

void TM_PAGE::FollowLink(const SETUP_CONTROL& link, uint16_t pageId) {
  if (Application_.GoToPage(pageId) && pageId == link.DestinationPage) {
    Application_.CurrentPage()->MainFrame().FocusQuestion(link.DestinationQuestion);
  }
}
