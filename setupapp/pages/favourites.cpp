#include "setupapp/pages/favourites.h"

#include <algorithm>

#include "engine/status_code.h"
#include "platform/variable.h"
#include "setupapp/forms/board_forms.h"
#include "setupapp/forms/default_favourites.h"
#include "setupapp/forms/question_row.h"
#include "setupapp/pages/change_log.h"

namespace {

// The entries, one after the other.
constexpr char16_t kFavouritesName[] = u"Pinny";
// Tells a list that the user has emptied from one that was never stored.
constexpr char16_t kAllDeletedName[] = u"CheckFavDelAll";

// Names a question of the board's own form set.
struct FAVOURITE_ENTRY {
  static FAVOURITE_ENTRY Of(const SETUP_CONTROL& question) {
    const SETUP_PAGE* page = GetPageByIndex(question.PageId);
    return {question.Ordinal, question.Label, page ? page->FormId : uint16_t{0}};
  }
  bool operator==(const FAVOURITE_ENTRY&) const = default;

  uint16_t Ordinal;
  uint16_t Label;
  uint16_t FormId;
};
static_assert(sizeof(FAVOURITE_ENTRY) == 6);

constinit Vector<FAVOURITE_ENTRY> gFavourites;
constinit bool gFavouritesLoaded = false;
// The list as it was loaded: where nothing is stored, the one that the store gives all the same.
constinit Vector<FAVOURITE_ENTRY> gLoadedFavourites;

void MarkAllDeleted(bool deleted) {
  UpdateVariable(kAllDeletedName, kSetupToolsGuid, kStoredBootOnly, BytesOf(deleted));
}

bool AppendFavourite(const SETUP_CONTROL& question) {
  const auto entry = FAVOURITE_ENTRY::Of(question);
  return !gFavourites.Contains(entry) && gFavourites.Append(entry);
}

void BuildDefaultFavourites() {
  for (const SETUP_CONTROL* question : FindDefaultFavourites()) AppendFavourite(*question);
}

SETUP_CONTROL* FindQuestionOf(const FAVOURITE_ENTRY& entry) {
  const SETUP_PAGE* page = FindBoardPage(entry.FormId);
  if (!page) return nullptr;
  const auto* found = std::ranges::find_if(page->Controls, [&](const SETUP_CONTROL* control) {
    return FAVOURITE_ENTRY::Of(*control) == entry;
  });
  return found == page->Controls.end() || IsTemplateControl(**found) ? nullptr : *found;
}

// A write that changes nothing is not made: a store that is nearly full may refuse even that, and a
// board that never stored favourites has its defaults without one.
bool AreFavouritesStored() {
  ByteBuffer stored;
  const EFI_STATUS status = GetVariableAlloc(kFavouritesName, kSetupToolsGuid, stored);
  if (status == EFI_NOT_FOUND) return SameBytes(AsBytes(gFavourites), AsBytes(gLoadedFavourites));
  return !EFI_ERROR(status) && SameBytes(AsBytes(gFavourites), stored);
}

}  // namespace

void LoadFavourites() {
  ReleaseFavourites();
  ByteBuffer stored;
  const EFI_STATUS status = GetVariableAlloc(kFavouritesName, kSetupToolsGuid, stored);
  // Short of memory there is no list, rather than an empty one that a save would store.
  if (status == EFI_OUT_OF_RESOURCES ||
      !gFavourites.Resize(stored.size() / sizeof(FAVOURITE_ENTRY))) {
    return;
  }
  CopyBytes(AsMutableBytes(gFavourites), stored);
  gFavouritesLoaded = true;
  const bool allDeleted = ReadVariable<uint8_t>(kAllDeletedName, kSetupToolsGuid).value_or(0) != 0;
  if (EFI_ERROR(status) && !allDeleted) BuildDefaultFavourites();
  // Without room for the copy the list is written at the save, changed or not.
  static_cast<void>(gLoadedFavourites.Assign(gFavourites));
}

bool AreFavouritesLoaded() { return gFavouritesLoaded; }

EFI_STATUS SaveFavourites() {
  if (!gFavouritesLoaded || AreFavouritesStored()) return EFI_SUCCESS;
  const EFI_STATUS status =
      UpdateVariable(kFavouritesName, kSetupToolsGuid, kStoredRuntime, AsBytes(gFavourites));
  if (EFI_ERROR(status)) DebugPrint("save: %s refused: %r\n", kFavouritesName, status);
  return status;
}

void ReleaseFavourites() {
  gFavourites.Clear();
  gLoadedFavourites.Clear();
  gFavouritesLoaded = false;
}

Vector<SETUP_CONTROL*> FindFavouriteQuestions() {
  Vector<SETUP_CONTROL*> questions;
  for (const FAVOURITE_ENTRY& entry : gFavourites) {
    SETUP_CONTROL* const question = FindQuestionOf(entry);
    if (question && !questions.Append(question)) break;
  }
  return questions;
}

bool AddFavourite(const SETUP_CONTROL& question) {
  if (!AppendFavourite(question)) return false;
  MarkAllDeleted(false);
  return true;
}

void RemoveFavourite(const SETUP_CONTROL& question) {
  gFavourites.Remove(FAVOURITE_ENTRY::Of(question));
}

// What the user cannot see is kept: its form may be back at the next boot.
void DeleteAllFavourites() {
  MarkAllDeleted(true);
  gFavourites.RemoveIf([](const FAVOURITE_ENTRY& entry) { return FindQuestionOf(entry); });
}

void RecoverDefaultFavourites() {
  DeleteAllFavourites();
  BuildDefaultFavourites();
  MarkAllDeleted(false);
}

void FillFavouritesPage(ELEMENT_NODE& list) {
  for (const SETUP_CONTROL* question : FindFavouriteQuestions()) BuildQuestionRow(list, *question);
}
