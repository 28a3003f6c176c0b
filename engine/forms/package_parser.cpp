#include "engine/forms/package_parser.h"

#include "engine/form_browser.h"
#include "engine/forms/export.h"
#include "engine/forms/form_parser.h"
#include "engine/forms/form_sets.h"
#include "engine/ifr/accessors.h"
#include "engine/tables/assembly.h"

namespace {

constexpr EFI_GUID kUserCredentialFormSetGuid{
    0x337F4407, 0x5AEE, 0x4B83, {0xB2, 0xA7, 0x4E, 0xAD, 0xCA, 0x30, 0x88, 0xCD}};
constexpr EFI_GUID kStandardFormGuid{
    0x3BD2F4EC, 0xE524, 0x46E4, {0xA9, 0xD8, 0x51, 0x01, 0x17, 0x42, 0x55, 0x62}};

// Only the first class counts. The firmware's own menus list this one second, and so stay out.
bool HasAcceptedClass(IfrOp formSet) {
  const auto firstClass = ReadAt<EFI_GUID>(formSet.Tail<EFI_IFR_FORM_SET>(), 0);
  return firstClass == kHiiPlatformSetupFormSetGuid || firstClass == kDriverHealthFormSetGuid;
}

bool IsKnownToSetupData(const EFI_GUID& formSet) {
  return std::ranges::any_of(GetSetupData().Pages, [&formSet](const BoardPage& described) {
    return GetPageFormSet(described.Page).Guid == formSet;
  });
}

void TitleFormMap(IfrOp formMap, SETUP_PAGE& page) {
  ByteReader methods{formMap.Tail<EFI_IFR_FORM_MAP>()};
  page.Title = methods.Peek<EFI_IFR_FORM_MAP_METHOD>()->MethodTitle;
  while (const auto method = methods.Read<EFI_IFR_FORM_MAP_METHOD>()) {
    if (method->MethodIdentifier != kStandardFormGuid) continue;
    page.Title = method->MethodTitle;
    page.Flags |= kPageFormMap;
    return;
  }
}

class FormSetParser {
 public:
  FormSetParser(EFI_HII_HANDLE handle, const Ref<IfrPackage>& package, IfrOp formSet)
      : Handle_(handle),
        Package_(package),
        FormSet_(formSet),
        Identity_(ReadFormSetClassIds(formSet)),
        Stores_(handle) {}

  EFI_STATUS Parse() {
    if (!HasAcceptedClass(FormSet_)) return EFI_SECURITY_VIOLATION;
    if (!Stores_.RegisterStores(FormSet_) || !CollectAbsentPages() || !ParseForms(FormSet_) ||
        !LinkPages()) {
      return EFI_OUT_OF_RESOURCES;
    }
    if (Pages_.empty() || IsKnownToSetupData(Identity_.Guid)) return EFI_SUCCESS;
    return PlaceTopPage(*Pages_.front());
  }

 private:
  bool CollectAbsentPages() {
    return std::ranges::all_of(GetPages(), [this](SETUP_PAGE* page) {
      const bool isFree =
          page->PageId != kRootPage && !page->IsPresent() && GetPageFormSet(*page) == Identity_;
      return !isFree || AbsentPages_.Add({nullptr, page->FormId}, page);
    });
  }

  bool ParseForms(IfrOp scope) {
    for (const IfrOp op : scope.Children()) {
      if (!(IsForm(op) ? ParseForm(op) : ParseForms(op))) return false;
    }
    return true;
  }

  bool ParseForm(IfrOp form) {
    const auto formSetIndex = FindOrAddFormSetRecord(Identity_);
    const uint16_t formId = form.As<EFI_IFR_FORM_MAP>().FormId;
    SETUP_PAGE* page = AbsentPages_.Find({nullptr, formId}).value_or(nullptr);
    if (!page || page->IsPresent()) page = AppendPageRecord();
    if (!formSetIndex || !page) return false;

    page->HiiHandle = Handle_;
    page->FormSetIndex = *formSetIndex;
    page->FormId = formId;
    page->Title = GetTextStringId(form);
    page->ParentPageId = kRootPage;
    page->Flags = 0;
    if (form.Is(EFI_IFR_FORM_MAP_OP)) TitleFormMap(form, *page);
    return Pages_.Append(page) && PositionOfForm_.Add({nullptr, formId}, Pages_.size() - 1) &&
           ParseFormOpcodes(Package_, form, *page, Stores_);
  }

  // The position in Pages_ of the form that a link leads to, if it is one of this form set.
  std::optional<size_t> FindLinkedForm(IfrOp link) const {
    const auto target = link.As<EFI_IFR_REF3>();
    if (target.FormSetId != kZeroGuid && target.FormSetId != Identity_.Guid) return std::nullopt;
    return PositionOfForm_.Find({nullptr, target.FormId});
  }

  // A page's parent is the last one that links to it.
  bool LinkPages() {
    Vector<const SETUP_PAGE*> parents;
    if (!parents.Resize(Pages_.size())) return false;
    for (const SETUP_PAGE* page : Pages_) {
      for (SETUP_CONTROL* control : page->Controls) {
        if (!control->IsPageLink()) continue;
        const auto target = FindLinkedForm(control->Question);
        control->DestinationPage = target ? Pages_[*target]->PageId : page->PageId;
        control->DestinationQuestion = control->Question.As<EFI_IFR_REF2>().QuestionId;
        if (target && Pages_[*target] != page) parents[*target] = page;
      }
    }
    // Backwards, so that of pages that link to each other the earliest hangs under the first form.
    for (size_t position = Pages_.size(); position-- > 1;) {
      if (!parents[position] || !SetParentPage(*Pages_[position], parents[position]->PageId)) {
        SetParentPage(*Pages_[position], Pages_.front()->PageId);
      }
    }
    return true;
  }

  // Another driver's form set gets no tab, unless SendForm was called for it.
  EFI_STATUS PlaceTopPage(SETUP_PAGE& page) const {
    const EFI_GUID& guid = Identity_.Guid;
    const bool isOrdinary = guid != kDriverHealthFormSetGuid && guid != kUserCredentialFormSetGuid;
    page.Title = GetTextStringId(FormSet_);
    if (gSendForm) {
      const bool isWanted = gSendForm->FormSetGuid ? *gSendForm->FormSetGuid == guid : isOrdinary;
      if (!isWanted) page.Flags |= kPageHidden;
      return EFI_SUCCESS;
    }
    page.Flags |= kPageHidden;
    if (isOrdinary) {
      page.Flags |= kPageAddedByDriver;
      SetParentPage(page, gAddedFormSetParentPage);
    }
    return guid == kDriverHealthFormSetGuid ? EFI_SECURITY_VIOLATION : EFI_SUCCESS;
  }

  EFI_HII_HANDLE Handle_;
  const Ref<IfrPackage>& Package_;
  IfrOp FormSet_;
  SETUP_FORM_SET Identity_;
  StoreRegistry Stores_;
  IdMap<SETUP_PAGE*> AbsentPages_;  // By form id.
  Vector<SETUP_PAGE*> Pages_;       // In the order of their forms.
  IdMap<size_t> PositionOfForm_;
};

}  // namespace

EFI_STATUS ParseFormPackage(EFI_HII_HANDLE handle, const Ref<IfrPackage>& package) {
  for (const IfrOp op : package->TopLevel()) {
    if (!op.Is(EFI_IFR_FORM_SET_OP)) continue;
    const EFI_STATUS status = FormSetParser{handle, package, op}.Parse();
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}
