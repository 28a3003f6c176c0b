#include "engine/forms/root_page.h"

#include "engine/forms/form_sets.h"
#include "engine/tables/assembly.h"

namespace {

// A wider gap sets off the links that come after this many.
constexpr size_t kLinksInFirstGroup = 7;

class RootPageBuilder {
 public:
  explicit RootPageBuilder(SETUP_PAGE& root) : Root_(root) {}

  bool Build() {
    return ForEachPage(&RootPageBuilder::AddBoardFormSet) &&
           ForEachPage(&RootPageBuilder::AddTab) && ForEachPage(&RootPageBuilder::AddOtherFormSet);
  }

 private:
  bool ForEachPage(bool (RootPageBuilder::*add)(const SETUP_PAGE&)) {
    return std::ranges::all_of(GetPages(), [&](const SETUP_PAGE* page) {
      return !page->IsPresent() || (this->*add)(*page);
    });
  }

  static const SETUP_PAGE* Described(const SETUP_PAGE& page) {
    const auto& pages = GetSetupData().Pages;
    return page.PageId < pages.size() ? &pages[page.PageId].Page : nullptr;
  }

  // These rows are there to be found, not to be shown: they are not valid.
  bool AddBoardFormSet(const SETUP_PAGE& page) {
    if (!Described(page) || Described(page)->ParentPageId != kRootPage) return true;
    const FormSetTitle texts = GetFormSetTitleByHandle(page.HiiHandle).value_or(FormSetTitle{});
    return AddLink(page, texts, 0);
  }

  bool AddTab(const SETUP_PAGE& page) {
    if (!IsTopLevelForm(page)) return true;
    return AddSeparators() && AddLink(page, {page.Title, 0}, kControlValid);
  }

  bool AddOtherFormSet(const SETUP_PAGE& page) {
    const bool isTop = page.ParentPageId == kRootPage || page.Has(kPageAddedByDriver);
    if (Described(page) || !isTop) return true;
    return AddSeparators() && AddLink(page, {page.Title, 0}, kControlValid);
  }

  bool AddSeparators() {
    return AppendControlRecord(Root_, {}) &&
           (Links_ != kLinksInFirstGroup || AppendControlRecord(Root_, {}));
  }

  bool AddLink(const SETUP_PAGE& page, FormSetTitle texts, uint32_t flags) {
    const EFI_IFR_REF opcode{.Header = {EFI_IFR_REF_OP, sizeof(EFI_IFR_REF), 0},
                             .Question = {.Header = {texts.Title, texts.Help}}};
    const Ref<IfrPackage> package = IfrPackage::FromOpcodes(BytesOf(opcode));
    ++Links_;
    return package && AppendControlRecord(Root_, {.HiiHandle = page.HiiHandle,
                                                  .Flags = flags,
                                                  .Type = CONTROL_TYPE::PageLink,
                                                  .DestinationPage = page.PageId,
                                                  .Prompt = texts.Title,
                                                  .Help = texts.Help,
                                                  .Question = package->First(),
                                                  .Package = package});
  }

  SETUP_PAGE& Root_;
  size_t Links_ = 0;
};

}  // namespace

bool IsTopLevelForm(const SETUP_PAGE& page) {
  constexpr uint16_t kTopLevelForms[] = {10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018};
  return IsBoardFormSet(GetPageFormSet(page).Guid) &&
         std::ranges::count(kTopLevelForms, page.FormId) > 0;
}

EFI_STATUS BuildRootPage() {
  SETUP_PAGE& root = *GetPageByIndex(kRootPage);
  VacatePage(root);
  return RootPageBuilder{root}.Build() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
