/*
 * Shows the board's forms as tabs, the questions of the chosen form as a tree, and the user's
 * favourites beside it. OpenTreeMapPage builds all of this anew and CloseTreeMapPage frees it.
 * Each tree item and favourite row points to its question through Descriptor.Question, and each
 * tab carries its form's PageId, which is how one handler can serve all rows of a kind. A tab
 * replaces the tree through ShowTreePage, and activating a tree item adds its question to the
 * favourites.
 */
#include "setupapp/pages/tree_map.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "gui/controls/page_container.h"
#include "gui/controls/value_row.h"
#include "gui/controls/vertical_list_container.h"
#include "resources/strings.h"
#include "setupapp/display.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/default_favourites.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/forms/question_view.h"
#include "setupapp/forms/tabs.h"
#include "setupapp/model/layout.h"
#include "setupapp/model/properties.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/favourites.h"
#include "setupapp/pages/frame_styles.h"
#include "setupapp/pages/tool_images.h"

namespace {

// These ids are looked up from the page. kTree is not in the page's layout: ShowTreePage adds it
// and replaces it with each tab.
enum Element : ElementId {
  kPage = 1,
  kTabs,
  kTreeArea,
  kTree,
  kToolBar,
  kExpandButton,
  kFavourites,
  kButtonBar,
  kHelp,
};

constinit NodeRef gTreeMapPage;
// What the button for the whole tree did last. It does not follow branches that the user opens or
// closes one by one.
constinit bool gTreeExpanded = false;

// Null for an element that is not there, such as kTree before the first tree is made.
ELEMENT_NODE* Find(Element id) { return FindElementById(gTreeMapPage, id); }

// ---- Styles ----

constexpr int32_t kTabWidth = 152;
constexpr int32_t kTreeWidth = 464;
constexpr int32_t kTreeHeight = 532;
constexpr int32_t kFavouriteWidth = 304;
constexpr int32_t kScrollBarRoom = 12;

constexpr WidgetStyle kColumn{LayoutType::VerticalList, {{Property::Spacing, 2}}};

// The arrow keys go on to the next part of the page at its ends, and Tab at once.
constexpr WidgetStyle kSection{LayoutType::PageContainer,
                               {{Property::NavigationMode, NavigationMode::PassOnAtEnds}}};

constexpr WidgetStyle kTab{LayoutType::Button,
                           {{Property::Width, kTabWidth},
                            {Property::TextAlignment, Alignment::None},
                            {Property::TextX, theme::kGap + theme::kSmallGap}},
                           &theme::kFlatButton};

constexpr WidgetStyle kTreeItem{LayoutType::TreeNode,
                                {{Property::Width, kTreeWidth},
                                 {Property::AutoHeight, true},
                                 {Property::RowHeight, theme::kFieldHeight},
                                 {Property::FontSize, theme::kRowTextSize},
                                 {Property::TextColor, theme::kTextColor},
                                 {Property::FocusedTextColor, theme::kAccentColor},
                                 {Property::HoverBackgroundColor, theme::kHoverTint},
                                 {Property::FocusedBackgroundColor, theme::kFocusTint},
                                 {Property::CollapsedArrowImage, ToolImage::Collapsed},
                                 {Property::ExpandedArrowImage, ToolImage::Expanded},
                                 {Property::TreeHoverIconImage, ToolImage::Add},
                                 {Property::TreeHoverIconHotImage, ToolImage::AddHot}}};

// The row is narrower than its list by the room for a scroll bar: 304 less 12 is 292. The text's
// place and the flat look come from the tab's style.
constexpr WidgetStyle kFavourite{LayoutType::ValueRow,
                                 {{Property::Width, kFavouriteWidth - kScrollBarRoom},
                                  {Property::Height, theme::kFieldHeight},
                                  {Property::FontSize, theme::kRowTextSize},
                                  {Property::IndicatorImage, ToolImage::Remove},
                                  {Property::IndicatorHotImage, ToolImage::RemoveHot}},
                                 &kTab};

// Has no picture of its own. The layout puts an icon 18 wide over it, 6 in from its corner.
constexpr WidgetStyle kPagingButton{
    LayoutType::Button,
    {{Property::Width, theme::kFieldHeight}, {Property::Height, theme::kFieldHeight}},
    &theme::kFlatButton};

// ---- The favourites ----

NodeValue GetPromptText(const ELEMENT_NODE& node) {
  // The rows are appended first and get their question right after, so the text must not be asked
  // for in between. That holds for favourites and tree items alike.
  return GetQuestionPrompt(*node.Descriptor.Question);
}

void CloseTreeMapPage() {
  FreeElementTree(gTreeMapPage.get());
  ShowAdvancedFrame();
}

void RemoveSelectedFavourite(ELEMENT_NODE& row) {
  const auto& rows = row.Parent->Children;
  // Taken before the row is freed, as it cannot be found in the list afterwards.
  const size_t place = rows.IndexOf(&row).value_or(0);
  // Needs the question that the row points to, so it comes before the row is freed.
  RemoveFavourite(*row.Descriptor.Question);
  FreeElementTree(&row);
  // The focus goes to the row that moved up into the place, or to the new last row. With three
  // rows, removing place 0 focuses place 0 again, and removing place 2 focuses min(2, 1) = 1. When
  // none are left the tree gets the focus.
  FocusNode(rows.empty() ? Find(kTree) : rows[std::min(place, rows.size() - 1)].get());
}

void OnFavouriteItemEvent(ELEMENT_NODE& row, const ControlValue& value) {
  if (static_cast<RowActivation>(value.Number()) == RowActivation::Primary) {
    return RemoveSelectedFavourite(row);
  }
  CloseTreeMapPage();
  GoToQuestion(*row.Descriptor.Question);
}

constexpr LAYOUT_RECORD kFavouriteRow =
    Row(kUnnamed, kFavourite).Text(GetPromptText).OnActivate(OnFavouriteItemEvent);

void AddFavouriteNode(SETUP_CONTROL* question) {
  ELEMENT_NODE* const row = AppendLayout(Find(kFavourites), kFavouriteRow);
  // The row keeps a pointer to the question and not a copy, so the question has to outlive the
  // page.
  if (row) row->Descriptor.Question = question;
}

void RebuildFavouriteNodes() {
  // Starts from an empty list, so calling this again does not double the rows. The refresh at the
  // end covers the whole page, tabs included.
  FreeChildNodes(*Find(kFavourites));
  for (SETUP_CONTROL* question : FindFavouriteQuestions()) AddFavouriteNode(question);
  ApplyNodeRefresh(gTreeMapPage.get());
}

void OnDeleteAll() {
  DeleteAllFavourites();
  RebuildFavouriteNodes();
}

void OnRecoverDefault() {
  RecoverDefaultFavourites();
  RebuildFavouriteNodes();
}

// ---- The tree ----

void OnTreeItemEvent(ELEMENT_NODE& item) {
  // If the favourite is not taken, no row is added either, so the list on the page keeps matching
  // the stored one.
  if (!AddFavourite(*item.Descriptor.Question)) return;
  AddFavouriteNode(item.Descriptor.Question);
  // The new row has to be part of the refreshed list before ShowLastRow can scroll to it.
  ApplyNodeRefresh(Find(kFavourites));
  if (auto* list = Find(kFavourites)->WidgetAs<CVerticalListContainer>()) list->ShowLastRow();
}

// The help line below the tree tells of the item that has the focus.
bool ShowTreeItemHelp(ELEMENT_NODE& item, ControlEvent event, const ControlValue& /*value*/) {
  if (event != ControlEvent::RowFocus) return false;
  const SETUP_CONTROL& question = *item.Descriptor.Question;
  ELEMENT_NODE* const help = Find(kHelp);
  // A question without help clears the line, so that the help of the item before does not stay.
  // Until an item gets the focus the line shows the page's general hint.
  SetNodeText(help, question.Help == kNoStringId
                        ? WideString{}
                        : FetchHiiString(question.HiiHandle, question.Help));
  ApplyNodeRefresh(help);
  return true;
}

constexpr LAYOUT_RECORD kTreeItemRow = Row(kUnnamed, kTreeItem)
                                           .Text(GetPromptText)
                                           .OnEvent(ShowTreeItemHelp)
                                           .OnActivate(OnTreeItemEvent);

bool IsMapped(const SETUP_CONTROL& control) {
  constexpr CONTROL_TYPE kTexts[] = {CONTROL_TYPE::Label, CONTROL_TYPE::Text,
                                     CONTROL_TYPE::Subtitle};
  // Leaves out what a user could not choose as a favourite by name: plain texts, checks, template
  // controls and questions with an empty prompt. A link that is left out takes the form behind it
  // out of this branch as well.
  return std::ranges::count(kTexts, control.Type) == 0 && !control.IsCheck() &&
         !IsTemplateControl(control) && !GetQuestionPrompt(control).empty();
}

// A favourite can name only a question of the board's own form set.
bool IsMapped(const SETUP_PAGE& page) {
  return IsBoardPage(page) && !IsFormAmong(kFormsOutsideTreeMap, page);
}

// Forms may link to each other in a circle.
bool LeadsThrough(const ELEMENT_NODE& item, const SETUP_PAGE& page) {
  // Walks from the item up to the tree's root, which has no question and so ends the loop. If form
  // A links to B and B links back to A, the item for the link in B has an ancestor whose question
  // is on A, so A is not opened again. A link from a form to itself is caught at the item itself.
  // Just the ancestors count, so the same form may still appear in two separate branches.
  for (const ELEMENT_NODE* node = &item; node->Descriptor.Question; node = node->Parent) {
    if (node->Descriptor.Question->PageId == page.PageId) return true;
  }
  return false;
}

// Adds the form's questions below the parent and, for a link to another mapped form, that form's
// questions below the link, to any depth. The whole tree is made at once, before it is shown.
void AddTreeItems(ELEMENT_NODE& parent, const SETUP_PAGE& page) {
  for (SETUP_CONTROL* control : page.Controls) {
    ELEMENT_NODE* const item = IsMapped(*control) ? AppendLayout(&parent, kTreeItemRow) : nullptr;
    if (!item) continue;
    // Has to be set before LeadsThrough is asked, which would otherwise stop at this item and let
    // forms that link in a circle recurse without end.
    item->Descriptor.Question = control;
    const SETUP_PAGE* below =
        control->IsPageLink() ? GetPageByIndex(control->DestinationPage) : nullptr;
    if (below && IsMapped(*below) && !LeadsThrough(*item, *below)) AddTreeItems(*item, *below);
    // Known just after the recursion: a link whose form adds no items gets no arrow, like an
    // ordinary question.
    SetNodeProperties(item, {{Property::Expandable, !item->Children.empty()}});
  }
}

// Sets the flag and the button, which names what the next press will do, so an expanded tree
// offers to collapse. The branches themselves are opened and closed by ToggleExpandAll.
void SetTreeExpanded(bool expanded) {
  gTreeExpanded = expanded;
  const ToolImage hot = expanded ? ToolImage::CollapseAllHot : ToolImage::ExpandAllHot;
  ELEMENT_NODE* const button = Find(kExpandButton);
  SetNodeCaption(button, expanded ? Str::CollapseAll : Str::ExpandAll);
  SetNodeProperties(button,
                    {{Property::Icon, expanded ? ToolImage::CollapseAll : ToolImage::ExpandAll},
                     {Property::HoverIcon, hot},
                     {Property::FocusedIcon, hot},
                     {Property::HoverFocusedIcon, hot}});
  ApplyNodeRefresh(button);
}

CVerticalListContainer* GetTreeList() {
  const ELEMENT_NODE* tree = Find(kTree);
  return tree ? tree->WidgetAs<CVerticalListContainer>() : nullptr;
}

void ToggleExpandAll() {
  CVerticalListContainer* const list = GetTreeList();
  // Returns before the flag changes, so that the button does not claim a state the tree has not
  // taken.
  if (!list) return;
  SetTreeExpanded(!gTreeExpanded);
  list->SettleScroll();
  CView& content = *list->GetChildHostView();
  content.BroadcastNotify(gTreeExpanded ? Notification::Expand : Notification::Collapse);
  // Back to the top, as the rows have changed their places and the old offset may lie beyond the
  // end of a collapsed list.
  content.SetY(0);
}

// The buttons act through the list's own key handling, so they page just as the keys do. The
// direction is a template argument because the handler has no other way to be told it.
template <KeyAction kWay>
void TurnTreePage() {
  if (CVerticalListContainer* list = GetTreeList()) list->OnKey(kWay);
}

// ---- The tabs ----

void MarkTab(ELEMENT_NODE& tab, bool active) {
  // Sets both colours in either case, so the same call marks the new tab and clears the one
  // before.
  SetNodeProperties(&tab, {{Property::TextColor, active ? theme::kAccentColor : theme::kTextColor},
                           {Property::FillColor, active ? theme::kCardColor : theme::kClear}});
}

constexpr LAYOUT_RECORD kTreeRow = Root(kTree, kColumn).Sized(kTreeWidth, kTreeHeight);

// Frees the old tree before it makes the new one, so that Find(kTree) has one node to find.
// Without a page the old tree is gone and the tabs keep their marks.
void ShowTreePage(const SETUP_PAGE* page) {
  FreeElementTree(Find(kTree));
  ELEMENT_NODE* const tree = page ? AppendLayout(Find(kTreeArea), kTreeRow) : nullptr;
  if (!tree) return;
  AddTreeItems(*tree, *page);
  for (const auto& tab : Find(kTabs)->Children)
    MarkTab(*tab, tab->Descriptor.PageId == page->PageId);
  // The new tree starts with its branches closed, so the flag and the button left from the last
  // tree are set back.
  SetTreeExpanded(false);
  ShowElementPage(gTreeMapPage.get(), tree);
}

NodeValue GetFormTitle(const ELEMENT_NODE& tab) {
  const SETUP_PAGE* page = GetPageByIndex(tab.Descriptor.PageId);
  // The tab keeps the form's id and looks the form up each time, and shows no title if it is not
  // found.
  return page ? FetchHiiString(page->HiiHandle, page->Title) : WideString{};
}

void OnTreeMapTab(ELEMENT_NODE& tab) { ShowTreePage(GetPageByIndex(tab.Descriptor.PageId)); }

constexpr LAYOUT_RECORD kTabRow = Row(kUnnamed, kTab).Text(GetFormTitle).OnActivate(OnTreeMapTab);

void AddFormTabs() {
  for (const SETUP_PAGE* page : GetPages()) {
    // A form gets a tab if it is a tab page, passes the same test as the forms inside the tree and
    // is not the favourites form, whose questions already have their own list here.
    if (!IsTabPage(*page) || !IsMapped(*page) || IsBoardForm(page, BoardForm::Favourites)) continue;
    if (ELEMENT_NODE* tab = AppendLayout(Find(kTabs), kTabRow))
      tab->Descriptor.PageId = page->PageId;
  }
}

// ---- The page ----

// Tab goes round the forms, the tree, its tools, the favourites and the buttons.
// clang-format off
constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPage).With(Property::NavigationMode, NavigationMode::TabRing)
        .OnCancel(CloseTreeMapPage),
    Row(kPage, theme::kTitle).At(28, 20, 640).Caption(Str::TreeMapTitle),
    Row(kPage, theme::kPanel).At(16, 56, 656, 596),
    Row(kPage, theme::kHairline).At(184, 57, 1, 594),
    Row(kPage, theme::kHairline).At(185, 604, 486, 1),
    Row(kPage, theme::kTitle).At(700, 20, 308).Caption(Str::FavouritesTitle),
    Row(kPage, theme::kPanel).At(688, 56, 320, 596),
    Row(kPage, theme::kHelp).Named(kHelp).At(28, 668, 500).Caption(Str::TreeMapHelp),

    Row(kPage, kColumn).Named(kTabs).At(24, 64, kTabWidth, 580),
    Row(kPage, kSection).Named(kTreeArea).At(196, 64, kTreeWidth, kTreeHeight),

    Row(kPage, kSection).Named(kToolBar).At(196, 613, kTreeWidth, theme::kFieldHeight),
    Row(kToolBar, theme::kToolButton).Named(kExpandButton).Caption(Str::ExpandAll)
        .OnActivate(ToggleExpandAll),
    Row(kToolBar, kPagingButton).At(400, 0).OnActivate(TurnTreePage<KeyAction::PageUp>),
    Row(kToolBar, theme::kIcon).At(406, 6).With(Property::SquareSize, 18)
        .With(Property::Image, ToolImage::PageUp),
    Row(kToolBar, kPagingButton).At(434, 0).OnActivate(TurnTreePage<KeyAction::PageDown>),
    Row(kToolBar, theme::kIcon).At(440, 6).With(Property::SquareSize, 18)
        .With(Property::Image, ToolImage::PageDown),

    Row(kPage, kColumn).Named(kFavourites).At(696, 64, kFavouriteWidth, 580),

    Row(kPage, kSection).Named(kButtonBar).At(544, 668, 464, theme::kRowHeight),
    Row(kButtonBar, theme::kButton).At(0, 0, 176).Caption(Str::RecoverDefaultFavourites)
        .OnActivate(OnRecoverDefault),
    Row(kButtonBar, theme::kButton).At(184, 0, 136).Caption(Str::DeleteAllFavourites)
        .OnActivate(OnDeleteAll),
    Row(kButtonBar, theme::kButton).At(328, 0, 136).Caption(Str::ExitEscape)
        .OnActivate(CloseTreeMapPage),
};
// clang-format on

}  // namespace

void OpenTreeMapPage() {
  // The page is built just when the favourites are loaded, since the list beside the tree and the
  // changes made here both depend on them.
  if (!AreFavouritesLoaded() || !BuildPage(gTreeMapPage, kLayout)) return;
  AddFormTabs();
  // Comes after the tabs because its refresh covers the whole page and gives them their titles.
  // The tree follows last, as ShowTreePage marks the tab that belongs to it and then shows the
  // page.
  RebuildFavouriteNodes();
  ShowTreePage(FindFormById(BoardForm::Main));
}
