// The text-mode application over the reference board's forms and tests/forms/text_mode.form.
#pragma once

#include <gmock/gmock.h>

#include "engine/questions/storage.h"
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "engine/variables/cache.h"
#include "forms/text_mode.h"
#include "tests/support/driver_test.h"
#include "textui/app/application.h"
#include "textui/app/page.h"
#include "textui/colors.h"

using firmware::Bytes;
using testing::ElementsAre;
using testing::IsEmpty;

class TextAppTest : public BoardTest {
 protected:
  static constexpr uint8_t kNormal = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;
  static constexpr uint8_t kFocused = EFI_WHITE | EFI_BACKGROUND_LIGHTGRAY;
  static constexpr uint8_t kGrayed = EFI_DARKGRAY | EFI_BACKGROUND_LIGHTGRAY;

  void SetUp() override;
  void TearDown() override { App.reset(); }
  // For variables and devices that must be there at power-on.
  virtual void Prepare() {}

  // What the board's colour hook gives from now on, in place of the driver's colours.
  static void SetBoardColors(const UiColors& colors);
  // Starts the application afresh, at the Main tab.
  void Start(std::span<const TM_TAB_ENTRY> tabs = {});

  // Runs the application through the keyboard's script. False if it ended before the script did.
  bool Play();
  bool Press(const firmware::Key& key, size_t times = 1);
  bool Press(std::u16string_view text);
  // A step of the script that expects a text on the screen.
  std::function<void()> Sees(std::u16string_view text);

  // Goes to the control's page and moves the focus down to it.
  TM_CONTROL& Select(std::u16string_view prompt);
  std::u16string FocusedPrompt() const;
  std::u16string Title() const;
  // What stands in the value column beside a prompt, or `below` rows under that.
  std::u16string ShownValue(std::u16string_view prompt, size_t below = 0) const;
  uint8_t AttributeOf(std::u16string_view text) const;

  static uint64_t Value(std::u16string_view prompt);
  static Bytes Stored(std::u16string_view prompt);
  static TM_INPUT_EVENT Pointer(PointerEventKind kind, size_t column, size_t row);
  // Gives the application a pointer event, and paints.
  EFI_STATUS Point(PointerEventKind kind, size_t column, size_t row);

  std::optional<TM_APPLICATION> App;
  EFI_HII_HANDLE TestForms = nullptr;
  // The questions for which the driver of those forms was sent CHANGING.
  std::vector<uint16_t> Changing;
};
