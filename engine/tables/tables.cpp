#include "engine/tables/tables.h"

#include <array>
#include <ranges>

#include "engine/ifr/accessors.h"
#include "engine/tables/assembly.h"
#include "engine/tables/id_map.h"
#include "engine/variables/roles.h"

namespace {

// Keeps rule ids apart from question ids in the index.
constexpr uint32_t kRuleIdBase = 0x10000;

struct ControlSlot : SETUP_CONTROL {
  ControlSlot* NextFree = nullptr;
};

// Controls are made a block at a time, so that a page's controls lie side by side: a walk over a
// large page then reads each cache line once, and no control costs a pool header of its own.
struct ControlBlock : PoolObject {
  static constexpr size_t kSlots = 64;
  ControlBlock* Next = nullptr;
  std::array<ControlSlot, kSlots> Slots;
};

constinit Vector<SETUP_PAGE*> gSetupPageList;
constinit Vector<SETUP_VARIABLE> gSetupVariableList;
constinit Vector<SETUP_FORM_SET> gFormSetList;
constinit ControlBlock* gControlBlocks = nullptr;
constinit ControlSlot* gFreeControls = nullptr;

// Each question is listed under its page's HII handle, and each rule under its page. A question
// whose id an earlier page of its form set holds already is also listed under its own page; those
// are rare, so most lookups take one probe.
constinit IdMap<SETUP_CONTROL*> gQuestionIndex;
constinit IdMap<SETUP_CONTROL*> gRepeatedQuestions;
constinit bool gIndexIsCurrent = false;

// Empty until somebody asks for it.
constinit ByteBuffer gPublishedVariableList;

void ClearIndex() {
  gQuestionIndex = {};
  gRepeatedQuestions = {};
}

void TruncatePages(size_t count) {
  ClearIndex();
  for (SETUP_PAGE* page : gSetupPageList) VacatePage(*page);
  // Every control is free now.
  gFreeControls = nullptr;
  while (gControlBlocks) delete std::exchange(gControlBlocks, gControlBlocks->Next);
  while (gSetupPageList.size() > count) delete gSetupPageList.RemoveLast();
}

bool AddControlBlock() {
  auto* const block = new ControlBlock;
  if (!block) return false;
  block->Next = std::exchange(gControlBlocks, block);
  for (ControlSlot& slot : block->Slots | std::views::reverse) {
    slot.NextFree = std::exchange(gFreeControls, &slot);
  }
  return true;
}

template <typename Record>
bool Overwrite(Vector<Record>& list, const Vector<Record>& records) {
  list.Truncate(0);
  return list.AppendAll(records);
}

bool IndexControl(const SETUP_PAGE& page, SETUP_CONTROL* control) {
  if (control->Question.Is(EFI_IFR_RULE_OP)) {
    return gQuestionIndex.Add({&page, kRuleIdBase + control->QuestionId}, control);
  }
  if (!IsQuestion(control->Question)) return true;
  const std::optional<SETUP_CONTROL*> first =
      gQuestionIndex.Find({page.HiiHandle, control->QuestionId});
  if (!first) return gQuestionIndex.Add({page.HiiHandle, control->QuestionId}, control);
  return (*first)->PageId == page.PageId ||
         gRepeatedQuestions.Add({&page, control->QuestionId}, control);
}

SETUP_CONTROL* FindInIndex(const IdMap<SETUP_CONTROL*>& index, ScopedId id) {
  if (!gIndexIsCurrent) IndexQuestions();
  return index.Find(id).value_or(nullptr);
}

template <typename Predicate>
SETUP_PAGE* FindPresentPage(Predicate matches) {
  for (SETUP_PAGE* page : gSetupPageList) {
    if (page->IsPresent() && matches(*page)) return page;
  }
  return nullptr;
}

}  // namespace

std::span<SETUP_PAGE* const> GetPages() { return gSetupPageList; }

SETUP_PAGE* GetPageByIndex(size_t index) {
  return index < gSetupPageList.size() ? gSetupPageList[index] : nullptr;
}

SETUP_CONTROL* GetPageControl(size_t pageId, size_t position) {
  const SETUP_PAGE* page = GetPageByIndex(pageId);
  if (!page || !page->IsPresent() || position >= page->Controls.size()) return nullptr;
  return page->Controls[position];
}

bool IsPageInputLocked(size_t pageId) {
  const SETUP_PAGE* page = GetPageByIndex(pageId);
  return page && page->Has(kPageModal);
}

const SETUP_FORM_SET& GetPageFormSet(const SETUP_PAGE& page) {
  return gFormSetList[page.FormSetIndex];
}

SETUP_PAGE* FindPageByFormSetAndFormId(const EFI_GUID& formSet, uint16_t formId) {
  return FindPresentPage([&](const SETUP_PAGE& page) {
    return page.FormId == formId && GetPageFormSet(page).Guid == formSet;
  });
}

bool IsBoardFormSet(const EFI_GUID& formSet) {
  return formSet == kMainFormSetGuid || formSet == kCompanionFormSetGuid;
}

bool IsBoardPage(const SETUP_PAGE& page) {
  return page.IsPresent() && IsBoardFormSet(GetPageFormSet(page).Guid);
}

SETUP_PAGE* FindBoardPage(uint16_t formId) {
  return FindPresentPage(
      [&](const SETUP_PAGE& page) { return page.FormId == formId && IsBoardPage(page); });
}

SETUP_PAGE* FindPageByHandleAndFormId(EFI_HII_HANDLE handle, uint16_t formId) {
  return FindPresentPage(
      [&](const SETUP_PAGE& page) { return page.FormId == formId && page.HiiHandle == handle; });
}

SETUP_PAGE* FindFormSetByGuid(const EFI_GUID& formSet) {
  return FindPresentPage(
      [&](const SETUP_PAGE& page) { return GetPageFormSet(page).Guid == formSet; });
}

SETUP_CONTROL* FindQuestion(uint16_t pageId, uint16_t questionId) {
  const SETUP_PAGE* page = GetPageByIndex(pageId);
  if (!page || !page->IsPresent()) return nullptr;
  SETUP_CONTROL* onPage = FindInIndex(gRepeatedQuestions, {page, questionId});
  return onPage ? onPage : FindInIndex(gQuestionIndex, {page->HiiHandle, questionId});
}

SETUP_CONTROL* FindRule(uint16_t pageId, uint8_t ruleId) {
  return FindInIndex(gQuestionIndex, {GetPageByIndex(pageId), kRuleIdBase + ruleId});
}

std::optional<size_t> FindControlByQuestionId(uint16_t pageId, uint16_t questionId) {
  const SETUP_CONTROL* question = FindQuestion(pageId, questionId);
  return question ? gSetupPageList[pageId]->Controls.IndexOf(question) : std::nullopt;
}

std::span<SETUP_VARIABLE> GetSetupVariables() { return gSetupVariableList; }

SETUP_VARIABLE* GetSetupVariable(size_t index) {
  return index < gSetupVariableList.size() ? &gSetupVariableList[index] : nullptr;
}

std::optional<uint32_t> FindVariableByVarStoreId(EFI_HII_HANDLE handle, uint16_t varStoreId) {
  return FindSetupVariable([&](const SETUP_VARIABLE& variable) {
    return variable.HiiHandle == handle && variable.VarStoreId == varStoreId &&
           !variable.Has(kVariablePrivate);
  });
}

bool UsesVariableServices(uint32_t index) {
  const SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable) return false;
  return variable->Has(kVariableEfiStore) || HasVariableRole(index, kRoleVariableServices);
}

const void* PublishVariableList() {
  const size_t count = gSetupVariableList.size();
  const size_t firstRecord = AlignUp((1 + count) * sizeof(uint32_t), alignof(SETUP_VARIABLE));
  if (!gPublishedVariableList.Resize(firstRecord + count * sizeof(SETUP_VARIABLE))) return nullptr;

  WriteAt(gPublishedVariableList, 0, static_cast<uint32_t>(count));
  for (size_t index = 0; index < count; ++index) {
    const auto offset = static_cast<uint32_t>(firstRecord + index * sizeof(SETUP_VARIABLE));
    WriteAt(gPublishedVariableList, (1 + index) * sizeof(uint32_t), offset);
    WriteAt(gPublishedVariableList, offset, gSetupVariableList[index]);
  }
  return gPublishedVariableList.data();
}

EFI_STATUS ResetTables(const SetupData& data) {
  TruncatePages(data.Pages.size());
  if (!Overwrite(gSetupVariableList, data.Variables) || !Overwrite(gFormSetList, data.FormSets)) {
    return EFI_OUT_OF_RESOURCES;
  }
  for (const BoardPage& described : data.Pages) {
    SETUP_PAGE* page = GetPageByIndex(described.Page.PageId);
    if (!page) page = AppendPageRecord();
    if (!page) return EFI_OUT_OF_RESOURCES;
    page->FormSetIndex = described.Page.FormSetIndex;
    page->FormId = described.Page.FormId;
    page->Title = described.Page.Title;
    page->ParentPageId = described.Page.ParentPageId;
    page->Flags = described.Page.Flags;
  }
  return EFI_SUCCESS;
}

void FreeTables() {
  TruncatePages(0);
  gSetupPageList.Clear();
  gSetupVariableList.Clear();
  gFormSetList.Clear();
  gPublishedVariableList.Clear();
}

SETUP_PAGE* AppendPageRecord() {
  if (gSetupPageList.size() == kNoPage) return nullptr;
  auto page = MakeUnique<SETUP_PAGE>();
  if (!page) return nullptr;
  page->PageId = static_cast<uint16_t>(gSetupPageList.size());
  return gSetupPageList.Append(page.get()) ? page.release() : nullptr;
}

void VacatePage(SETUP_PAGE& page) {
  for (SETUP_CONTROL* control : page.Controls) {
    *control = {};
    auto* slot = static_cast<ControlSlot*>(control);
    slot->NextFree = std::exchange(gFreeControls, slot);
  }
  gIndexIsCurrent = false;
  page.Controls.Clear();
  page.HiiHandle = nullptr;
}

SETUP_CONTROL* AppendControlRecord(SETUP_PAGE& page, const SETUP_CONTROL& control) {
  if (!gFreeControls && !AddControlBlock()) return nullptr;
  const SETUP_CONTROL* previous = page.Controls.empty() ? nullptr : page.Controls.back();
  if (!page.Controls.Append(gFreeControls)) return nullptr;

  SETUP_CONTROL* added = std::exchange(gFreeControls, gFreeControls->NextFree);
  gIndexIsCurrent = false;
  *added = control;
  added->PageId = page.PageId;
  if (added->IsCheck() && previous) {
    added->CheckedQuestionId =
        previous->IsCheck() ? previous->CheckedQuestionId : previous->QuestionId;
  }
  return added;
}

bool SetParentPage(SETUP_PAGE& page, uint16_t parentId) {
  if (!GetPageByIndex(parentId)) return false;
  // A chain of ancestors longer than the list of pages goes round, wherever it joins itself.
  size_t left = gSetupPageList.size();
  for (const SETUP_PAGE* ancestor = GetPageByIndex(parentId);
       ancestor && ancestor->PageId != kRootPage;
       ancestor = GetPageByIndex(ancestor->ParentPageId)) {
    if (ancestor->PageId == page.PageId || left-- == 0) return false;
  }
  page.ParentPageId = parentId;
  return true;
}

std::optional<uint32_t> AddVariableRecord(const SETUP_VARIABLE& variable) {
  if (!gSetupVariableList.Append(variable)) return std::nullopt;
  return static_cast<uint32_t>(gSetupVariableList.size() - 1);
}

std::optional<uint16_t> FindOrAddFormSetRecord(const SETUP_FORM_SET& formSet) {
  const size_t index = gFormSetList.IndexOf(formSet).value_or(gFormSetList.size());
  if (index > UINT16_MAX) return std::nullopt;
  if (index == gFormSetList.size() && !gFormSetList.Append(formSet)) return std::nullopt;
  return static_cast<uint16_t>(index);
}

EFI_STATUS IndexQuestions() {
  ClearIndex();
  for (const SETUP_PAGE* page : gSetupPageList) {
    if (!page->IsPresent()) continue;
    for (SETUP_CONTROL* control : page->Controls) {
      if (!IndexControl(*page, control)) return EFI_OUT_OF_RESOURCES;
    }
  }
  gIndexIsCurrent = true;
  return EFI_SUCCESS;
}
