#include "engine/forms/references.h"

#include "engine/forms/export.h"
#include "engine/hii/strings.h"
#include "engine/tables/assembly.h"

namespace {

const SETUP_PAGE* FindPageByDevicePath(const SETUP_CONTROL& link, EFI_STRING_ID pathId) {
  const std::u16string_view path = KeptHiiString(link.HiiHandle, pathId);
  for (const SETUP_PAGE* page : GetPages()) {
    if (page->IsPresent() && HasDevicePathText(page->HiiHandle, path)) return page;
  }
  return nullptr;
}

// The target is the link's default value, and counts only if that page has the question.
const SETUP_PAGE* ResolveByValue(SETUP_CONTROL& link) {
  const auto target = ReadAt<EFI_HII_REF>(link.StandardDefault(), 0);
  if (!target) return nullptr;
  const SETUP_PAGE* page = nullptr;
  if (target->DevicePath != 0) {
    page = FindPageByDevicePath(link, target->DevicePath);
  } else if (target->FormSetGuid != kZeroGuid) {
    page = FindPageByFormSetAndFormId(target->FormSetGuid, target->FormId);
  }
  if (!page || !FindControlByQuestionId(page->PageId, target->QuestionId)) return nullptr;
  link.DestinationQuestion = target->QuestionId;
  return page;
}

const SETUP_PAGE* ResolveByFormSet(const SETUP_PAGE& from, const EFI_IFR_REF4& target) {
  // Several drivers can publish one form set: a link into its own set means its own driver.
  const bool isForeign =
      target.FormSetId != kZeroGuid && target.FormSetId != GetPageFormSet(from).Guid;
  if (SETUP_PAGE* page =
          isForeign ? FindPageByFormSetAndFormId(target.FormSetId, target.FormId) : nullptr) {
    SetParentPage(*page, from.PageId);
    return page;
  }
  return FindPageByHandleAndFormId(from.HiiHandle, target.FormId);
}

void ResolveReferenceTarget(const SETUP_PAGE& page, SETUP_CONTROL& link) {
  const size_t length = link.Question.Bytes().size();
  const auto target = link.Question.As<EFI_IFR_REF4>();
  const SETUP_PAGE* destination = nullptr;
  if (length >= sizeof(EFI_IFR_REF2)) link.DestinationQuestion = target.QuestionId;
  if (length >= sizeof(EFI_IFR_REF3)) {
    destination = ResolveByFormSet(page, target);
    if (length >= sizeof(EFI_IFR_REF4)) destination = FindPageByDevicePath(link, target.DevicePath);
  } else if (length == sizeof(EFI_IFR_REF5)) {
    destination = ResolveByValue(link);
  } else {
    return;
  }
  link.DestinationPage = destination ? destination->PageId : page.PageId;
}

}  // namespace

void ResolveReferenceTargets() {
  for (const SETUP_PAGE* page : GetPages()) {
    if (!page->IsPresent()) continue;
    for (SETUP_CONTROL* control : page->Controls) {
      if (control->Question.Is(EFI_IFR_REF_OP)) ResolveReferenceTarget(*page, *control);
    }
  }
}
