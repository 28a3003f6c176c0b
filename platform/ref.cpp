#include "platform/ref.h"

void WeakLink::PointAt(WeakTarget* target) {
  if (target == Target_) return;
  if (Target_) {
    (Previous_ ? Previous_->Next_ : Target_->FirstLink_) = Next_;
    if (Next_) Next_->Previous_ = Previous_;
  }
  Target_ = target;
  Previous_ = nullptr;
  Next_ = target ? std::exchange(target->FirstLink_, this) : nullptr;
  if (Next_) Next_->Previous_ = this;
}

void WeakTarget::RevokeWeakRefs() {
  while (FirstLink_) FirstLink_->PointAt(nullptr);
}
