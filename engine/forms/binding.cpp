#include "engine/forms/binding.h"

#include "engine/forms/export.h"
#include "engine/forms/form_parser.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/refresh.h"
#include "engine/questions/storage.h"
#include "engine/tables/assembly.h"

namespace {

bool HasChangedSize(const SETUP_FORM_SET& identity, const IfrPackage& package) {
  const SetupData& data = GetSetupData();
  for (size_t index = 1; index < data.FormSets.size(); ++index) {
    if (data.FormSets[index] == identity && data.PackageSizes[index] != package.Size()) return true;
  }
  return false;
}

bool CollectPages(const IfrPackage& package, const SETUP_FORM_SET& identity,
                  Vector<const BoardPage*>& pages) {
  IdMap<bool> forms;
  for (const IfrOp op : package.First().Descendants()) {
    if (IsForm(op) && !forms.Add({nullptr, op.As<EFI_IFR_FORM_MAP>().FormId}, true)) return false;
  }
  return std::ranges::all_of(GetSetupData().Pages, [&](const BoardPage& described) {
    const SETUP_PAGE& page = *GetPageByIndex(described.Page.PageId);
    const bool matches = page.PageId != kRootPage && !page.IsPresent() &&
                         GetPageFormSet(page) == identity && forms.Find({nullptr, page.FormId});
    return !matches || pages.Append(&described);
  });
}

// An equal size does not prove that the package is the same.
bool PositionsFit(const BoardPage& page, const IfrPackage& package) {
  const auto fits = [&package](uint64_t position) { return position == 0 || package.At(position); };
  return std::ranges::all_of(page.Controls, [&fits](const BoardControl& control) {
    return fits(control.QuestionPosition) && fits(control.ConditionPosition);
  });
}

bool BindControl(const BoardControl& described, const Ref<IfrPackage>& package, SETUP_PAGE& page,
                 StoreRegistry& stores) {
  SETUP_CONTROL control = described.Control;
  control.HiiHandle = page.HiiHandle;
  control.Package = package;
  SetControlQuestion(control, package->At(described.QuestionPosition));
  control.Condition = package->At(described.ConditionPosition);
  if (control.Question.Is(EFI_IFR_CHECKBOX_OP)) {
    control.Type = GetCheckboxControlType(control.Question);
  }

  SETUP_VARIABLE& variable = *GetSetupVariable(control.VariableIndex);
  if (!variable.HiiHandle) variable.HiiHandle = page.HiiHandle;
  if (!stores.CompleteStorage(control)) return false;
  const SETUP_CONTROL* added = AppendControlRecord(page, control);
  return added && !EFI_ERROR(RegisterRefreshGroup(*added));
}

}  // namespace

EFI_STATUS BindFormPackage(EFI_HII_HANDLE handle, const Ref<IfrPackage>& package) {
  const SETUP_FORM_SET identity = ReadFormSetClassIds(package->First());
  if (!GetSetupData().FormSets.Contains(identity) || HasChangedSize(identity, *package)) {
    return EFI_NOT_FOUND;
  }
  Vector<const BoardPage*> pages;
  if (!CollectPages(*package, identity, pages)) return EFI_OUT_OF_RESOURCES;
  const auto fits = [&package](const BoardPage* page) { return PositionsFit(*page, *package); };
  if (pages.empty() || !std::ranges::all_of(pages, fits)) return EFI_NOT_FOUND;

  StoreRegistry stores{handle};
  for (const BoardPage* described : pages) {
    SETUP_PAGE& page = *GetPageByIndex(described->Page.PageId);
    page.HiiHandle = handle;
    for (const BoardControl& control : described->Controls) {
      if (!BindControl(control, package, page, stores)) return EFI_OUT_OF_RESOURCES;
    }
  }
  return EFI_SUCCESS;
}
