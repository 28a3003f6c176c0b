#include "gui/delegate.h"

#include "gui/view.h"

class CDelegateList {
 public:
  static inline constinit LinkedList<CEventDelegate, &CEventDelegate::PendingLink_> Pending;

  static void Run() {
    while (CEventDelegate* delegate = Pending.First()) {
      Pending.Remove(*delegate);
      delegate->Action_();
    }
  }
};

CEventDelegate::~CEventDelegate() {
  CDelegateList::Pending.Remove(*this);
  if (View_) View_->RemoveDelegate(*this);
}

void CEventDelegate::Signal() {
  if (!CDelegateList::Pending.Contains(*this)) CDelegateList::Pending.PushBack(*this);
}

void RunPendingDelegates() { CDelegateList::Run(); }
