#include "textui/controls/registry.h"

#include <algorithm>

#include "textui/controls/buttons.h"
#include "textui/controls/date_time.h"
#include "textui/controls/numeric.h"
#include "textui/controls/one_of.h"
#include "textui/controls/ordered_list.h"
#include "textui/controls/page_list.h"
#include "textui/controls/password.h"
#include "textui/controls/static_text.h"
#include "textui/controls/string_field.h"
#include "textui/controls/submenu.h"
#include "textui/dialogs/multiline_text.h"

namespace {

template <typename Control>
std::unique_ptr<TM_CONTROL> Create() {
  return MakeUnique<Control>();
}

struct CONTROL_TYPE_ENTRY {
  CONTROL_TYPE Type;
  ControlFactory Factory;
};

// Each page makes its row of tabs itself; a page-list record of the setup data makes another.
constexpr CONTROL_TYPE_ENTRY kControlTypes[] = {
    {CONTROL_TYPE::List, Create<TM_LIST>},
    {CONTROL_TYPE::PageLink, Create<TM_SUBMENU>},
    {CONTROL_TYPE::Label, Create<TM_LABEL>},
    {CONTROL_TYPE::Text, Create<TM_TEXT>},
    {CONTROL_TYPE::String, Create<TM_STRING>},
    {CONTROL_TYPE::Date, Create<TM_DATE>},
    {CONTROL_TYPE::Time, Create<TM_TIME>},
    {CONTROL_TYPE::OneOf, Create<TM_ONE_OF>},
    {CONTROL_TYPE::Checkbox, Create<TM_ONE_OF>},
    {CONTROL_TYPE::Subtitle, Create<TM_MULTILINE_TEXT>},
    {CONTROL_TYPE::Numeric, Create<TM_NUMERIC>},
    {CONTROL_TYPE::OrderedList, Create<TM_ORDERED_LIST>},
    {CONTROL_TYPE::Password, Create<TM_PASSWORD>},
    {CONTROL_TYPE::Action, Create<TM_ACTION>},
    {CONTROL_TYPE::ResetButton, Create<TM_RESET_BUTTON>},
};

}  // namespace

ControlFactory FindControlFactory(CONTROL_TYPE type) {
  const auto* entry = std::ranges::find(kControlTypes, type, &CONTROL_TYPE_ENTRY::Type);
  return entry == std::end(kControlTypes) ? nullptr : entry->Factory;
}
