// The current tables. Outside a setup run they are those of the setup data, whose pages are all
// absent; during one they change only inside BuildDynamicFormSetTable and
// ApplyPendingFormSetChanges.
#pragma once

#include "engine/tables/records.h"

inline constexpr uint16_t kRootPage = 0;

// The form set of the board's own pages.
inline constexpr EFI_GUID kMainFormSetGuid{
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
// A second form set that a board may publish beside it, with forms of the same ids and meanings.
inline constexpr EFI_GUID kCompanionFormSetGuid{
    0xB04535E3, 0x3004, 0x4946, {0x9E, 0xB7, 0x14, 0x94, 0x28, 0x98, 0x30, 0x53}};

// Whether the form set is one of the board's own two. Their forms give the access rights, and the
// setup application knows them by their ids; other drivers' forms are taken as they come.
bool IsBoardFormSet(const EFI_GUID& formSet);
// A present page of one of the board's form sets.
bool IsBoardPage(const SETUP_PAGE& page);

// In the order of their ids, absent pages included.
std::span<SETUP_PAGE* const> GetPages();

// Null for an index past the end.
SETUP_PAGE* GetPageByIndex(size_t index);

// Hangs a page under another, unless there is no such page or that would make it its own ancestor.
bool SetParentPage(SETUP_PAGE& page, uint16_t parentId);

// Null also if the page is absent.
SETUP_CONTROL* GetPageControl(size_t pageId, size_t position);

bool IsPageInputLocked(size_t pageId);

const SETUP_FORM_SET& GetPageFormSet(const SETUP_PAGE& page);

// The first present page that matches, or null.
SETUP_PAGE* FindPageByFormSetAndFormId(const EFI_GUID& formSet, uint16_t formId);
SETUP_PAGE* FindPageByHandleAndFormId(EFI_HII_HANDLE handle, uint16_t formId);
SETUP_PAGE* FindFormSetByGuid(const EFI_GUID& formSet);
// The first present page of the board's form sets with that form id, or null.
SETUP_PAGE* FindBoardPage(uint16_t formId);

// The first question with that id on the page, else in the page's form set; or null.
SETUP_CONTROL* FindQuestion(uint16_t pageId, uint16_t questionId);

SETUP_CONTROL* FindRule(uint16_t pageId, uint8_t ruleId);

// A question's position among the controls of its page.
std::optional<size_t> FindControlByQuestionId(uint16_t pageId, uint16_t questionId);

// The records move when variables are added: keep indices, not pointers.
std::span<SETUP_VARIABLE> GetSetupVariables();

// Null for an index past the end, such as kNoVariable.
SETUP_VARIABLE* GetSetupVariable(size_t index);

// The index of the first variable that matches.
template <std::predicate<const SETUP_VARIABLE&> Predicate>
std::optional<uint32_t> FindSetupVariable(Predicate matches) {
  const std::span<const SETUP_VARIABLE> variables = GetSetupVariables();
  const auto found = std::ranges::find_if(variables, matches);
  if (found == variables.end()) return std::nullopt;
  return static_cast<uint32_t>(found - variables.begin());
}

std::optional<uint32_t> FindVariableByVarStoreId(EFI_HII_HANDLE handle, uint16_t varStoreId);

// Whether a variable is reached with GetVariable and SetVariable, not through its driver.
bool UsesVariableServices(uint32_t index);

// The variables as other drivers get them: a 32-bit count, as many 32-bit offsets from the start of
// the list, then the records. Valid until the tables change; null without memory.
const void* PublishVariableList();
