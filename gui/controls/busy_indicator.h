// A running animation: a sequence of pictures, or one picture that turns.
#pragma once

#include <cstdint>

#include "gui/controls/control.h"

enum class BusyMode : uint8_t {
  ShortSequence,  // six pictures: a fast fan
  LongSequence,   // ten pictures: a slow fan
  Spin,
  Slow = 4,
  Medium = 5,
};

class CBusyIndicator final : public CControl {
 public:
  CBusyIndicator();

  // Chooses the pace, and the sequence.
  void SetMode(BusyMode mode);
  void Run(bool on);
  bool IsRunning() const { return Animator_.IsRunning(); }

  bool HasPaint() const override { return true; }
  void Paint(gfx::Canvas& canvas) override;

  // The first of these that is not 0 is shown in place of the sequence. An owner can play a
  // sequence of its own by changing RotatingImageId at every tick.
  uint16_t RotatingImageId = 0;
  uint16_t StaticImageId = 0;
  bool Rotate = true;  // whether RotatingImageId turns
  // Gets the number of ticks since Run.
  void (*TickHandler)(uint64_t tickCount) = nullptr;

 private:
  void OnFinished(uint32_t cookie) override;
  uint16_t CurrentImageId() const;

  CAnimator Animator_;
  uint64_t TickCount_ = 0;
  int32_t Angle_ = 0;
  uint16_t Frame_ = 0;
  bool LongSequence_ = false;
};
