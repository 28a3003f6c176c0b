/*
 * Drives the engine over whatever forms are published and ignores most results, so an error shows
 * as a crash or a fault. Controls are worked first, then their page's defaults and values, and the
 * shared caches and tables are emptied at the end.
 */
#include "tests/support/exercise_forms.h"

#include "engine/forms/form_sets.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/conditions.h"
#include "engine/questions/page_values.h"
#include "engine/questions/rewrite.h"
#include "engine/questions/special_controls.h"
#include "engine/questions/storage.h"
#include "engine/tables/tables.h"
#include "engine/variables/defaults.h"
#include "tests/firmware/common.h"

namespace {

void ExerciseControl(const SETUP_CONTROL& control) {
  EvaluateControlState(control);
  FindSpecialControlRecord(control);
  RefreshControlValue(control);
  SaveOldValueForCallback(&control);
  SetControlText(control, u"text");
  InvokeQuestionCallback(control, CallbackRequest::Change);

  // The new options and prompt go to a copy, so the control in the tables keeps its own.
  SETUP_CONTROL copy = control;
  const auto options = CollectQuestionOptions(control);
  if (SetQuestionOptions(copy, options->Items) && SetQuestionPrompt(copy, 1)) {
    EvaluateControlState(copy);
  }
}

void ExercisePage(const SETUP_PAGE& page) {
  size_t depth = 0;
  // A climb without a loop visits a page once at most. With 3 pages, a fourth step proves a cycle,
  // which would otherwise never end.
  for (uint16_t id = page.PageId; id != kRootPage; id = GetPages()[id]->ParentPageId) {
    if (++depth > GetPages().size()) firmware::Fault("a page is its own ancestor");
  }
  for (const SETUP_CONTROL* control : page.Controls) ExerciseControl(*control);
  if (!page.Controls.empty()) LoadPageDefaultsById(*page.Controls.front(), 0);
  SavePageValues(page.PageId);
  ReloadPageValues(page.PageId);
}

}  // namespace

void ExerciseForms() {
  if (!EFI_ERROR(BuildDynamicFormSetTable()) && !EFI_ERROR(LoadDefaultCaches()) &&
      !EFI_ERROR(LoadVariableCache(&gStdDefaultCache))) {
    for (const SETUP_PAGE* page : GetPages()) ExercisePage(*page);
  }
  // Reached after a failed step too, so that nothing half loaded carries over into the next run.
  gVariableCache.Clear();
  gStdDefaultCache.Clear();
  gMfgDefaultCache.Clear();
  ReleaseDynamicTables();
}
