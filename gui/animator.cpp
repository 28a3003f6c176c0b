#include "gui/animator.h"

#include <algorithm>

#include "gui/clock.h"

CAnimator::~CAnimator() { GetAnimationManager().Remove(*this); }

void CAnimator::Start() {
  StartTime_ = NowMilliseconds();
  GetAnimationManager().Add(*this);
  Listener_.OnStart(Cookie_);
}

void CAnimator::Stop() {
  if (!IsRunning()) return;
  GetAnimationManager().Remove(*this);
  PausedAt_ = NowMilliseconds();
}

void CAnimator::Resume() {
  if (!PausedAt_) return;
  StartTime_ += NowMilliseconds() - *PausedAt_;
  GetAnimationManager().Add(*this);
}

CAnimationManager::CAnimationManager() { GetUiState().SubscribeUiEvent(*this, UiEvent::Animate); }

void CAnimationManager::Add(CAnimator& animator) {
  animator.PausedAt_.reset();
  animator.Run_ = ++RunCount_;
  GetUiState().AnimationRequested = true;
  if (animator.Slot_) return;

  const auto slot = std::ranges::find(Slots_, nullptr);
  if (slot == Slots_.end()) return;
  *slot = &animator;
  animator.Slot_ = slot - Slots_.begin();
}

void CAnimationManager::Remove(CAnimator& animator) {
  if (animator.Slot_) Slots_[*animator.Slot_] = nullptr;
  animator.Slot_.reset();
}

size_t CAnimationManager::CountRunning() const {
  return kSlotCount - std::ranges::count(Slots_, nullptr);
}

void CAnimationManager::HandleUiEvent(UiEvent /*event*/) {
  const uint64_t now = NowMilliseconds();
  for (size_t slot = 0; slot < kSlotCount; ++slot) {
    if (Slots_[slot]) Step(slot, now);
  }
  GetUiState().AnimationRequested = CountRunning() != 0;
}

void CAnimationManager::Step(size_t slot, uint64_t now) {
  CAnimator& animator = *Slots_[slot];
  const uint64_t begin = animator.StartTime_ + animator.Delay;
  if (now < begin) return;

  const bool finished = now - begin >= animator.Duration;
  const double progress = finished ? 1.0 : static_cast<double>(now - begin) / animator.Duration;
  const uint64_t run = animator.Run_;
  animator.Listener_.OnStep(animator.Cookie_,
                            animator.Ease(animator.Reversed ? 1 - progress : progress));
  // The listener may have stopped, restarted or destroyed the animator.
  if (!finished || !Slots_[slot] || Slots_[slot]->Run_ != run) return;

  if (animator.AutoReverse) animator.Reversed = !animator.Reversed;
  if (animator.AutoReverse || animator.Repeat) {
    animator.StartTime_ = now;
  } else {
    Remove(animator);
  }
  animator.Listener_.OnFinished(animator.Cookie_);
}

CAnimationManager& GetAnimationManager() {
  static CAnimationManager manager;
  return manager;
}
