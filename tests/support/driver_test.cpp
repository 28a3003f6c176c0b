/*
 * Fills setup's tables and searches them page by page for a control, so OpenSetup has to come
 * before a search.
 */
#include "tests/support/driver_test.h"

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/tables/tables.h"
#include "engine/variables/defaults.h"

void BoardTest::OpenSetup() { ASSERT_EQ(InitializeVariablesFromDefaults(), EFI_SUCCESS); }

SETUP_CONTROL& BoardTest::FindControl(const std::function<bool(const SETUP_CONTROL&)>& matches) {
  for (const SETUP_PAGE* page : GetPages()) {
    for (SETUP_CONTROL* control : page->Controls) {
      if (matches(*control)) return *control;
    }
  }
  // A reference cannot stand for "not found", so a miss ends here.
  firmware::Fault("the forms have no such control");
}

SETUP_CONTROL& BoardTest::Control(std::u16string_view prompt) {
  return FindControl([&](const SETUP_CONTROL& control) {
    // Where prompts repeat, the first in page order is found.
    return FetchHiiString(control.HiiHandle, control.Prompt, kEnglish) == prompt;
  });
}
