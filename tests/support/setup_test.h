// The GoogleTest fixture for the graphical setup: the reference board, booted into the real thing,
// with a user who finds everything by the text that it shows.
//
//   TEST_F(SetupTest, SavingResetsTheMachine) {
//     EnterAdvancedMode();
//     ClickOn(u"Boot");
//     Choose(u"Num Lock at Start-up");
//     Press(SCAN_F10);
//     ClickOn(u"Ok");
//     EXPECT_EQ(Ended(), Ending::Reset);
//   }
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/state.h"
#include "tests/support/driver_test.h"
#include "tests/support/gui_user.h"

inline constexpr char16_t kEnterKey = u'\r';
inline constexpr char16_t kTabKey = u'\t';
inline constexpr char16_t kBackspaceKey = u'\b';

// Variables, disks and the display's modes are prepared before one of the first three functions.
// The board is powered on by them, unless the test has done that to add something of its own.
class SetupTest : public BoardTest, protected GuiUser {
 protected:
  SetupTest();

  // Ends the run, and the machine with it.
  void TearDown() override;

  // Runs POST, pressing a key, up to the first graphical screen. A test that has scripted the
  // keyboard, for a password prompt, scripts that key too.
  void BootPressing(const firmware::Key& key);
  // Del. Setup opens on the page that the settings ask for.
  void EnterSetup() { BootPressing(SCAN_DELETE); }
  void EnterAdvancedMode();

  // Runs `code` inside the main loop, as a handler would, so that it may open a modal popup.
  void RunInsideSetup(std::function<void()> code);
  // As when setup opens after that level's password was typed at start-up. The pages still show
  // what they showed.
  void GrantAccessInsideSetup(AccessLevel level);
  // As a program that offers the firmware's settings shows them: every form set at once, or only
  // the one that `formSet` names.
  static EFI_STATUS SendEveryFormSet(const EFI_GUID* formSet = nullptr);

  // The texts in sight on the page that has the keyboard, without their colour sequences.
  static std::vector<std::u16string> PageTexts();
  static bool PageShows(std::u16string_view part);
  // The view that shows exactly that text there, or else the last that contains it. The test ends
  // if there is none.
  static CView& TextView(std::u16string_view text);

  // The texts of the focused widget and, on a form, of its whole row.
  static std::vector<std::u16string> FocusedTexts();

  void ClickOn(std::u16string_view text) { Click(TextView(text)); }
  // Presses a key until the focus is on that text. The test ends if it never gets there.
  void FocusOn(std::u16string_view text, const firmware::Key& key = SCAN_DOWN);
  // The same, and then Enter.
  void Choose(std::u16string_view text, const firmware::Key& key = SCAN_DOWN);

 private:
  std::function<void()> Pending_;
};
