// Which form the advanced mode shows, and the ways from one to another. Only that form has nodes
// and widgets: a form is rendered anew whenever it is entered, so it is never out of date.
#pragma once

#include <cstdint>

#include "engine/tables/records.h"
#include "engine/upcalls.h"
#include "setupapp/model/node.h"

inline constinit NodeRef gCurrentFormPage;
// The id of its page.
inline constinit uint16_t gCurrentFormId = kNoPage;

// Forgets where the user has been. Once a run.
void ResetFormNavigation();

// Shows a form under the tab that is active, or the first tab's form where that one has gone. It
// does not raise the advanced mode over another page.
void ShowFormInPlace(uint16_t pageId);
// The same under the form's own tab, with the focus on the row that had it last.
void OpenFormUnderItsTab(uint16_t pageId);
// The same with the focus on one of its questions.
void GoToQuestion(const SETUP_CONTROL& question);

// Follows a link of the form that is shown.
void EnterSubmenu(uint16_t pageId);

// Goes to the parent form or, from a tab's own form, asks whether to leave the settings.
void GoBackFromForm();

enum class Transition : uint8_t { None, Slide };

// Shows the form that was last seen under the tab of a top-level page.
void PressFormTab(uint16_t tabPageId, Transition transition = Transition::None);

// The titles of the forms that lead to the one shown, and its own.
WideString BuildPagePathText();

// Whether the form that is shown has one to go back to.
bool IsInSubmenu();

// Notes the row that has the focus, for when its form is entered again.
void RememberFocusedRow(ELEMENT_NODE& row);

// Frees the rows of a page that is shown or fading out, before its form set goes.
void FreeFormPageRows(const SETUP_PAGE& page);

// Frees a form that has faded out.
void FreeOutgoingForm();

// Brings the values and states of the shown form's rows up to date, after a setting has changed.
void RefreshCurrentFormTexts();
