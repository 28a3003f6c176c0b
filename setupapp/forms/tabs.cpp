#include "setupapp/forms/tabs.h"

#include "engine/hii/strings.h"
#include "setupapp/display.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/model/layout.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/theme.h"

namespace {

constinit NodeRef gTabBar;

constexpr WidgetStyle kTab{LayoutType::Button,
                           {{Property::Height, 29},
                            {Property::FontSize, theme::kTextSize},
                            {Property::TextAreaAutoSize, true},
                            {Property::TextColor, theme::kSecondaryColor},
                            {Property::HoverTextColor, theme::kTextColor},
                            {Property::FocusedTextColor, theme::kAccentColor},
                            {Property::HoverFocusedTextColor, theme::kAccentColor},
                            {Property::SelectedTextColor, theme::kAccentColor},
                            {Property::BarColor, theme::kAccentColor}}};

NodeValue GetTabTitle(const ELEMENT_NODE& tab) {
  const SETUP_PAGE* page = GetPageByIndex(tab.Descriptor.PageId);
  return page ? FetchHiiString(page->HiiHandle, page->Title) : WideString{};
}

void OnFormTabClicked(ELEMENT_NODE& tab) {
  // On its way here the focus may have left an edit box, and brought up a driver's question.
  if (IsAdvancedFrame(gCurrentPage)) PressFormTab(tab.Descriptor.PageId, Transition::Slide);
}

constexpr LAYOUT_RECORD kTabRow =
    Row(kUnnamed, kTab).Text(GetTabTitle).OnActivate(OnFormTabClicked);

}  // namespace

bool IsTopLevelPage(const SETUP_PAGE& page) {
  return page.ParentPageId == kRootPage ||
         IsBoardForm(GetPageByIndex(page.ParentPageId), BoardForm::Top);
}

bool IsTabPage(const SETUP_PAGE& page) {
  return page.IsPresent() && IsTopLevelPage(page) && !page.Has(kPageHidden) &&
         !IsBoardForm(&page, BoardForm::Top);
}

const SETUP_PAGE& FindTopPage(const SETUP_PAGE& page) {
  const SETUP_PAGE* top = &page;
  for (size_t left = GetPages().size(); left != 0 && !IsTopLevelPage(*top); --left) {
    if (const SETUP_PAGE* parent = GetPageByIndex(top->ParentPageId)) top = parent;
  }
  return *top;
}

void BuildFormTabs(ELEMENT_NODE* tabBar) {
  gTabBar = tabBar;
  for (const SETUP_PAGE* page : GetPages()) {
    ELEMENT_NODE* const tab = IsTabPage(*page) ? AppendLayout(tabBar, kTabRow) : nullptr;
    if (tab) tab->Descriptor.Index = tab->Descriptor.PageId = page->PageId;
  }
}

ELEMENT_NODE* FindFormTab(uint16_t tabPageId) {
  return FindNode(gTabBar.get(), [tabPageId](const ELEMENT_NODE& node) {
    return gTabBar != &node && node.Descriptor.PageId == tabPageId;
  });
}

ELEMENT_NODE* GetFirstFormTab() {
  return gTabBar && !gTabBar->Children.empty() ? gTabBar->Children.front().get() : nullptr;
}

// The bar takes the tab that the focus last went through for the selected one.
void MarkActiveTab(const ELEMENT_NODE& tab) {
  if (!gTabBar || !gTabBar->View) return;
  gTabBar->View->SetChainNext(tab.View.get());
  gTabBar->View->AdvanceSelection();
}
