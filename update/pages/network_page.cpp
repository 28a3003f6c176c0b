#include "update/pages/network_page.h"

#include "engine/hii/strings.h"
#include "gui/clock.h"
#include "gui/controls/control.h"
#include "gui/loop.h"
#include "gui/ui_state.h"
#include "platform/scope.h"
#include "platform/typed_keys.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/popups/popup.h"
#include "update/internet_update.h"
#include "update/net/common.h"
#include "update/pages/styles.h"

namespace {

enum Element : ElementId { kTitle = kFirstPanelElement, kText, kFileName };

constinit NodeRef gNetworkPageRoot;

// How often the loop runs while the network client waits: often enough for a click to be felt.
constexpr uint64_t kWaitPassMilliseconds = 50;

struct NetworkWait {
  bool Active = false;
  PanelAction CalledOff = nullptr;
  uint64_t LastPass = 0;
};

constinit NetworkWait gWait;

constexpr DesignRect kOfferArea = theme::FormCard(2);
constexpr DesignRect kResultArea = theme::Centered(480, 144);

// clang-format off
constexpr LAYOUT_RECORD kOfferLayout[] = {
    Root(kNetworkPage, theme::kPopupPage).OnCancel(OnNetworkCancel),
    Row(kNetworkPage, theme::kPopupCard).Named(kNetworkCard).At(kOfferArea),
    Row(kNetworkCard, theme::kTitle).At(theme::TitleArea(kOfferArea)).Caption(Str::DownloadNoteTitle),
    Row(kNetworkCard, theme::kCaption).At(theme::PromptArea(kOfferArea)).Caption(Str::LatestBiosFile),
    Row(kNetworkCard, theme::kHairline).At(theme::RuleArea(kOfferArea)),
    Row(kNetworkCard, theme::kTitle).Named(kFileName).At(theme::FormRow(kOfferArea, 0))
        .With(Property::TextColor, theme::kAccentColor).Holds(ValueKind::Text),
    Row(kNetworkCard, theme::kParagraph).At(theme::FormRow(kOfferArea, 1)).Caption(Str::ConfirmDownload),
    Row(kNetworkCard, theme::kCaption).Named(kBusyLine).At(theme::BusyArea(kOfferArea))
        .Caption(Str::DownloadWait),
    Row(kNetworkCard, theme::kButton).At(theme::ButtonArea(kOfferArea, 1))
        .Caption(Str::UpdateOk).OnActivate(DownloadAndFlashUpdate),
    Row(kNetworkCard, theme::kButton).Named(kCancelButton).At(theme::ButtonArea(kOfferArea, 0))
        .Caption(Str::UpdateCancel).OnActivate(OnNetworkCancel),
};

constexpr LAYOUT_RECORD kResultLayout[] = {
    Root(kNetworkPage, theme::kPopupPage).OnCancel(CloseNetworkPage),
    Row(kNetworkPage, theme::kPopupCard).Named(kNetworkCard).At(kResultArea),
    Row(kNetworkCard, theme::kTitle).Named(kTitle).At(theme::TitleArea(kResultArea)),
    Row(kNetworkCard, theme::kParagraph).Named(kText).At(theme::BodyArea(kResultArea)),
    Row(kNetworkCard, theme::kButton).At(theme::ButtonArea(kResultArea, 0))
        .Caption(Str::UpdateOk).OnActivate(CloseNetworkPage),
};
// clang-format on

struct ResultTexts {
  Str Title;
  Str Message;
};

// By NetworkResult.
constexpr ResultTexts kResultTexts[] = {{Str::ConnectionFailed, Str::CheckConnection},
                                        {Str::UpdateNotFound, Str::ServerFailed},
                                        {Str::UpToDateTitle, Str::UpToDate},
                                        {Str::LoginRefusedTitle, Str::CheckLogin}};

// Buttons, and the boxes and rows that report to the page.
bool TakesInput(const ELEMENT_NODE& node) {
  const CControl* widget = node.Widget();
  return widget && (widget->GetView()->Interactive || node.HasCallback);
}

// The pass may call the wait off.
void RunWaitPass() {
  gWait.LastPass = NowMilliseconds();
  const ScopedValue singlePass{gModalExitRequest, true};
  const ScopedValue outerLoop{GetUiState().ModalQuitRequested, false};
  RunModalLoop();
}

// Asked by the network client between its polls.
bool HearCancel() {
  if (!gWait.CalledOff && NowMilliseconds() - gWait.LastPass >= kWaitPassMilliseconds) {
    RunWaitPass();
  }
  return gWait.CalledOff != nullptr;
}

}  // namespace

ELEMENT_NODE* BuildNetworkPanel(LayoutTable layout) {
  CloseNetworkPage();
  BuildPage(gNetworkPageRoot, layout);
  SetNodeState(FindNetworkElement(kBusyLine), WidgetState::Hidden);
  return FindNetworkElement(kNetworkCard);
}

void ShowNetworkPanel() { ShowElementPage(gNetworkPageRoot.get()); }

ELEMENT_NODE* FindNetworkElement(ElementId id) { return FindElementById(gNetworkPageRoot, id); }

void ShowNetworkBusy() {
  SetNodeState(FindNetworkElement(kBusyLine), WidgetState::Normal);
  ApplyNodeRefresh(gNetworkPageRoot.get());
  PaintNow();
}

void BeginNetworkWait() {
  ELEMENT_NODE* const card = FindNetworkElement(kNetworkCard);
  ELEMENT_NODE* const cancel = FindNetworkElement(kCancelButton);
  for (const Ref<ELEMENT_NODE>& child : card ? card->Children : std::span<Ref<ELEMENT_NODE>>{}) {
    if (child.get() != cancel && TakesInput(*child)) {
      SetNodeState(child.get(), WidgetState::Disabled);
    }
  }
  // A press on it is the answer: the wait may end, and the page with it, before the release is
  // read. Every wait ends in another page.
  constexpr PROPERTY_ITEM kAnswerOnPress[] = {{Property::ActivateOnPress, true}};
  if (CControl* widget = cancel ? cancel->Widget() : nullptr)
    widget->ApplyProperties(kAnswerOnPress);
  FocusNode(cancel);
  gWait = {.Active = true, .LastPass = NowMilliseconds()};
  net::SetCancelRequest(HearCancel);
  ShowNetworkBusy();
}

void HearNetworkWait() {
  if (gWait.Active && !gWait.CalledOff) RunWaitPass();
}

PanelAction EndNetworkWait() {
  HearNetworkWait();
  net::SetCancelRequest(nullptr);
  return std::exchange(gWait, {}).CalledOff;
}

bool CallOffNetworkWait(PanelAction action) {
  if (!gWait.Active) return false;
  if (!gWait.CalledOff) gWait.CalledOff = action;
  return true;
}

void OnNetworkCancel() {
  if (!CallOffNetworkWait(CloseNetworkPage)) CloseNetworkPage();
}

void CloseNetworkPage() { DismissPopup(gNetworkPageRoot.get()); }

void ShowNetworkResult(NetworkResult result) {
  const ResultTexts& texts = kResultTexts[static_cast<size_t>(result)];
  DiscardTypedKeys();
  BuildNetworkPanel(kResultLayout);
  SetNodeText(FindNetworkElement(kTitle), FetchHiiString(texts.Title));
  FitPopupText(FindNetworkElement(kText), FetchHiiString(texts.Message));
  ShowNetworkPanel();
}

void ShowDownloadOffer(std::u16string_view fileName) {
  DiscardTypedKeys();
  BuildNetworkPanel(kOfferLayout);
  SetNodeText(FindNetworkElement(kFileName), fileName);
  ShowNetworkPanel();
}
