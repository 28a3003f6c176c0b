#include "gui/element.h"

#include "gui/view.h"

CElement* CElement::Attach(std::unique_ptr<CElement> element, CView* parent) {
  CView* view = element ? CView::Create(parent) : nullptr;
  if (!view) return nullptr;

  element->View_ = view;
  view->Controller_ = std::move(element);
  if (!view->Controller_->Build()) {
    // Nothing may reach an element that lacks some of its parts.
    view->Controller_.reset();
    view->RemoveFromParent();
    return nullptr;
  }
  parent->NotifyChildAdded(*view);
  return view->GetController();
}

bool CElement::IsRemoved() const { return View_->IsRemoved(); }

void CElement::OnPointerDown(const PointerEvent& event) {
  if (CView* parent = View_->GetParent()) parent->OnPointerDown(event);
}

void CElement::OnPointerUp(const PointerEvent& event) {
  if (CView* parent = View_->GetParent()) parent->OnPointerUp(event);
}

void CElement::OnUpElsewhere(const PointerEvent& event) {
  if (CView* parent = View_->GetParent()) parent->OnUpElsewhere(event);
}

void CElement::OnClick(const PointerEvent& event) {
  if (CView* parent = View_->GetParent()) parent->OnClick(event);
}

void CElement::OnAuxButton(const PointerEvent& event) {
  if (CView* parent = View_->GetParent()) parent->OnAuxButton(event);
}

void CElement::OnPointerOver(const PointerEvent& event) {
  if (CView* parent = View_->GetParent()) parent->OnPointerOver(event);
}

void CElement::OnPointerLeave(const PointerEvent& event) {
  if (CView* parent = View_->GetParent()) parent->OnPointerLeave(event);
}
