// Keeps the cells that a dialog covers, so that closing it leaves no trace.
#pragma once

#include "platform/vector.h"
#include "textui/screen.h"

// Covers form a stack, as their dialogs do, but may be removed in any order: an information box
// goes when its timer says so, whatever has been opened over it since.
class ScreenCover {
 public:
  ScreenCover() = default;
  ScreenCover(const ScreenCover&) = delete;
  ScreenCover& operator=(const ScreenCover&) = delete;
  ~ScreenCover() { Remove(); }

  // Saves the cells of `area` before they are drawn over; an earlier, different area is put back
  // first. False without memory.
  [[nodiscard]] bool Place(CellRect area);

  // Puts the cells back, on the console too.
  void Remove();

  // The screen was cleared, so what lies under every cover is now blank.
  static void BlankAll();

  // Takes all dialogs off the working image for a scope, so that what is under them can be drawn
  // or scrolled without them.
  class [[nodiscard]] Lifted {
   public:
    Lifted() : Lifted(nullptr) {}
    Lifted(const Lifted&) = delete;
    Lifted& operator=(const Lifted&) = delete;
    ~Lifted();

   private:
    friend ScreenCover;
    // Lifts only the covers above `base`.
    explicit Lifted(ScreenCover* base);

    ScreenCover* Lowest_ = nullptr;
    EFI_TPL PreviousLevel_;
  };

 private:
  void PutBack();
  void SwapWithScreen();
  bool IsOnConsole() const;

  CellRect Area_;
  Vector<TextCell> Cells_;
  ScreenCover* Above_ = nullptr;
  ScreenCover* Below_ = nullptr;
};
