// The advanced mode over the board's own forms, worked by keyboard or by pointer.
#pragma once

#include "engine/questions/storage.h"
#include "setupapp/display.h"
#include "setupapp/forms/navigation.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/setup_test.h"

enum class Hand : uint8_t { Keyboard, Pointer };

inline void PrintTo(Hand hand, std::ostream* stream) {
  *stream << (hand == Hand::Keyboard ? "Keyboard" : "Pointer");
}

class AdvancedTest : public SetupTest {
 protected:
  static uint64_t Pending(std::u16string_view prompt) {
    return GetControlNumber(Control(prompt)).value_or(UINT64_MAX);
  }

  static bool FocusShows(std::u16string_view text) {
    return std::ranges::count(FocusedTexts(), text) != 0;
  }

  static std::u16string Path() { return std::u16string{BuildPagePathText().view()}; }

  void OpenTab(std::u16string_view title) {
    if (Using == Hand::Pointer) return ClickOn(title);
    for (int presses = 0; presses < 8 && !Path().starts_with(title); ++presses) Press(SCAN_RIGHT);
  }

  // Scrolls to a row and gives it the focus.
  void Reach(std::u16string_view prompt) {
    if (Using == Hand::Keyboard) {
      Press(SCAN_HOME);
      return FocusOn(prompt);
    }
    Wheel(-20);
    for (int notches = 0; notches < 40 && !FocusShows(prompt); ++notches) Wheel(1);
    ASSERT_TRUE(FocusShows(prompt));
  }

  // Opens a link or a drop-down, or presses a button.
  void Open(std::u16string_view prompt) {
    Reach(prompt);
    Using == Hand::Keyboard ? Press(kEnterKey) : Click(*FocusedView());
  }

  void Pick(std::u16string_view prompt, std::u16string_view option, int stepsDown) {
    Open(prompt);
    if (Using == Hand::Pointer) return Click(*FindText(option, FocusedView()));
    Press(SCAN_DOWN, stepsDown);
    Press(kEnterKey);
  }

  void SwitchOn(std::u16string_view prompt) {
    Reach(prompt);
    Using == Hand::Keyboard ? Press(kEnterKey) : Click(*FindText(u"On", FocusedView()));
  }

  void Enter(std::u16string_view prompt, std::u16string_view text) {
    Reach(prompt);
    Type(text);
    Press(kEnterKey);
  }

  void Answer(std::u16string_view button) {
    Using == Hand::Keyboard ? Choose(button, kTabKey) : ClickOn(button);
  }

  Hand Using = Hand::Keyboard;
};
