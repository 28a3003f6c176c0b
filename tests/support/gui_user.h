// A user at the graphical interface. The code under test runs its real loops on a thread of its
// own, in lockstep with the test: only one of the two runs at any time, and the code is held once
// in every pass. So a test reads from top to bottom, through popups and their modal loops too:
//
//   Start([] { RunGraphicalSetup(); });
//   Press(SCAN_F10);
//   EXPECT_TRUE(Shows(u"Save & Exit"));
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "gui/view.h"
#include "tests/firmware/machine.h"
#include "tests/support/scripted_pointer.h"

class GuiUser {
 public:
  explicit GuiUser(firmware::Machine& machine);
  ~GuiUser() { Stop(); }

  // Runs `code` up to its first pass.
  void Start(std::function<void()> code);
  // Asks all loops to quit, and waits for the code to return.
  void Stop();
  // How the code ended; nothing while it runs.
  std::optional<firmware::Ending> Ended() const { return Ending_; }

  // A pass takes a millisecond of virtual time.
  void Pass(int count = 1);
  // Until nothing is left to draw, and no animation runs or a second has gone by.
  void Settle();
  // Lets time go by in passes of 20 ms.
  void Wait(std::chrono::milliseconds time);

  // All of these settle afterwards.
  void Press(const firmware::Key& key, int times = 1);
  void Type(std::u16string_view text);
  void MoveTo(int32_t x, int32_t y);
  void MoveTo(const CView& view);
  void Click(int32_t x, int32_t y, PointerButtonState button = PointerButtonState::Left);
  void Click(const CView& view, PointerButtonState button = PointerButtonState::Left);
  // From where the pointer is, by a distance, coming to rest before the release.
  void Drag(int32_t dx, int32_t dy);
  // Downward for a positive count.
  void Wheel(int notches);

  // One report of the pointer, and the pass that handles it.
  void Report(int32_t x, int32_t y, PointerButtonState buttons);

  // The texts below a view (by default the root) that are visible, on the screen, and not wholly
  // clipped away; in drawing order. Those of a page that another page covers count too.
  static std::vector<std::u16string> Texts(const CView* root = nullptr);
  // The topmost such view whose text contains `part`.
  static CView* FindText(std::u16string_view part, const CView* root = nullptr);
  static bool Shows(std::u16string_view part) { return FindText(part) != nullptr; }
  // Those of the texts that are not shown whole: shortened, short of a line, or partly clipped
  // away.
  static std::vector<std::u16string> CutTexts(const CView* root = nullptr);
  static CView* FocusedView();
  // Whether all of a view lies within the screen and the ancestors that clip it.
  static bool InSight(const CView& view);

  // Whether the display shows what painting and composing everything anew gives.
  bool EqualsFullRedraw();

  ScriptedPointer Pointer;

 private:
  void Hold();

  firmware::Machine& Machine_;
  std::thread Thread_;
  std::binary_semaphore CodeMayRun_{0};
  std::binary_semaphore TestMayRun_{0};
  std::optional<firmware::Ending> Ending_;
};
