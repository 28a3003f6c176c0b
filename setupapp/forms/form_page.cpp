#include "setupapp/forms/form_page.h"

#include "engine/questions/special_controls.h"
#include "gui/controls/page_container.h"
#include "post/flow/flow_table.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/forms/question_row.h"
#include "setupapp/forms/special_rows.h"
#include "setupapp/model/layout.h"
#include "setupapp/pages/favourites.h"
#include "setupapp/theme.h"

namespace {

enum Element : ElementId { kPage = 1, kRows };

constexpr WidgetStyle kRowList{LayoutType::VerticalList,
                               {{Property::StartOffset, theme::kSmallGap}}};

constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kGroup)
        .Sized(837, 466)
        .With(Property::NavigationMode, NavigationMode::Transparent),
    Row(kPage, kRowList).Named(kRows).At(0, 5, 837, 456),
};

// This form is only for a boot flow that sends the user to a certain page.
bool IsRequestOnlyForm(const SETUP_PAGE& page) {
  constexpr EFI_GUID kFormSetGuid{
      0x80E1202E, 0x2697, 0x4264, {0x9C, 0xC9, 0x80, 0x76, 0x2C, 0x3E, 0x58, 0x63}};
  constexpr uint16_t kFormId = 1;
  return page.FormId == kFormId && GetPageFormSet(page).Guid == kFormSetGuid;
}

void BindFormPageControls(ELEMENT_NODE& list, const SETUP_PAGE& page) {
  for (const SETUP_CONTROL* control : page.Controls) {
    const auto special = FindSpecialControlRecord(*control);
    if (special && special->IsTemplate()) {
      ExpandSpecialControl(list, *control, *special);
    } else if (control->Type == CONTROL_TYPE::OrderedList) {
      BuildOrderedListRows(list, *control);
    } else {
      BuildQuestionRow(list, *control);
    }
  }
}

}  // namespace

bool CanRenderPage(const SETUP_PAGE& page) {
  return page.IsPresent() && !IsBoardForm(&page, BoardForm::Top) &&
         !IsBoardForm(&page, BoardForm::State) && (gRequestedStartPage || !IsRequestOnlyForm(page));
}

ELEMENT_NODE* RenderFormPage(ELEMENT_NODE* formArea, const SETUP_PAGE& page) {
  ELEMENT_NODE* const node = AppendLayout(formArea, kLayout);
  ELEMENT_NODE* const list = FindElementById(node, kRows);
  if (!list) return nullptr;
  node->Descriptor.Kind = ControlKind::FormPage;
  list->Descriptor.Kind = ControlKind::FormRoot;
  node->Descriptor.PageId = list->Descriptor.PageId = page.PageId;

  if (IsInSubmenu()) AddBackRow(*list);
  if (IsBoardForm(&page, BoardForm::Favourites)) {
    FillFavouritesPage(*list);
  } else {
    BindFormPageControls(*list, page);
  }
  return node;
}
