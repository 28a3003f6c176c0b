#include "setupapp/forms/default_favourites.h"

#include <algorithm>

#include "engine/questions/special_controls.h"
#include "setupapp/forms/board_forms.h"

namespace {

// The board's forms keep these prompts at fixed string ids.
struct DefaultFavourite {
  EFI_STRING_ID Prompt;
  BoardForm Form;
};

constexpr DefaultFavourite gDefaultFavourites[] = {
    {0x07D6, BoardForm::Tuning},        {0x0804, BoardForm::Tuning},
    {0x0746, BoardForm::Tuning},        {0x074A, BoardForm::Tuning},
    {0x0749, BoardForm::Tuning},        {0x074D, BoardForm::Tuning},
    {0x0750, BoardForm::Tuning},        {0x07B1, BoardForm::Tuning},
    {0x00C3, BoardForm::Sata},          {0x020F, BoardForm::Advanced},
    {0x0BD3, BoardForm::Advanced},      {0x0026, BoardForm::Boot},
    {0x099F, BoardForm::Boot},          {0x0024, BoardForm::Compatibility},
    {0x0703, BoardForm::Compatibility}, {0x04D8, BoardForm::Boot},
};

bool IsDefaultFavourite(const SETUP_PAGE& page, const SETUP_CONTROL& control) {
  const auto matches = [&](const DefaultFavourite& favourite) {
    return control.Prompt == favourite.Prompt && IsBoardForm(&page, favourite.Form);
  };
  return std::ranges::any_of(gDefaultFavourites, matches) && !IsTemplateControl(control);
}

}  // namespace

bool IsTemplateControl(const SETUP_CONTROL& control) {
  const auto special = FindSpecialControlRecord(control);
  return special && special->IsTemplate();
}

Vector<const SETUP_CONTROL*> FindDefaultFavourites() {
  Vector<const SETUP_CONTROL*> found;
  for (const SETUP_PAGE* page : GetPages()) {
    for (const SETUP_CONTROL* control : page->Controls) {
      if (IsDefaultFavourite(*page, *control) && !found.Append(control)) return found;
    }
  }
  return found;
}
