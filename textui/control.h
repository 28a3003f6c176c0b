// The base of everything that the text mode shows: a rectangle, two colours and maybe a question.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/tables/records.h"
#include "textui/frame_layout.h"
#include "textui/object.h"

class TM_CONTROL : public TM_OBJECT {
 public:
  // Takes a copy of the record. EFI_UNSUPPORTED for one that is not valid or has no opcode.
  virtual EFI_STATUS Init(const SETUP_CONTROL& control);

  // Whether Focus(true) would succeed now. Asking changes nothing.
  virtual bool CanTakeFocus() const { return false; }
  // EFI_UNSUPPORTED when the control does not take the focus.
  virtual EFI_STATUS Focus(bool /*focused*/) { return EFI_UNSUPPORTED; }

  virtual void MoveTo(size_t column, size_t row);
  virtual void Resize(size_t width, size_t height);

  // A half given as 0 stays as it is.
  virtual void SetColors(uint8_t foreground, uint8_t background);

  // The rows that the control needs in `frame`, or at its own width without one.
  virtual std::optional<size_t> MeasureHeight(const FRAME_LAYOUT* /*frame*/) {
    return std::nullopt;
  }

  CellRect Area() const { return {Column, Row, Width, Height}; }
  uint8_t Attribute() const { return Foreground | Background; }

  SETUP_CONTROL Control{};
  size_t Column = 0;
  size_t Row = 0;
  size_t Width = 0;
  size_t Height = 0;
  uint8_t Foreground = 0;
  uint8_t Background = 0;
  bool Focused = false;
  bool Editing = false;               // An edit or a popup of this control has the input.
  FrameKind Frame = FrameKind::Main;  // Of the frame that holds the control.
};

// Set once the graphical setup has been entered. The date, time and numeric controls then only
// keep their values fresh, and leave showing and editing to it.
inline constinit bool gTextControlsPatched = false;

inline void PatchTextControlsForGraphicalSetup() { gTextControlsPatched = true; }
