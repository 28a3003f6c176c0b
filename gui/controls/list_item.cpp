#include "gui/controls/list_item.h"

#include <algorithm>

#include "gui/text_element.h"

namespace {

constexpr int32_t kTextInset = 10;

}  // namespace

bool CListItem::Build() {
  if (!CTextLabel::Build()) return false;
  CTextElement& text = GetText();
  text.PaddingX = kTextInset;
  text.GetView()->SetForegroundColor(gfx::kWhite);
  GetView()->SetWidth(GetView()->GetParent()->GetWidth());
  GetView()->Interactive = true;
  return true;
}

void CListItem::FinishProperties() {
  CTextLabel::FinishProperties();
  CView& text = *GetText().GetView();
  text.AutoHeight = true;
  if (const CView* parent = GetView()->GetParent()) text.SetWidth(parent->GetWidth());
}

void CListItem::SetClickHandler(Callback<size_t> handler, size_t index) {
  ClickHandler_ = handler;
  Index_ = index;
}

void CListItem::SetShape(int32_t height, int32_t cornerRadius) {
  CornerRadius_ = cornerRadius;
  FrameInset_ = 0;
  GetView()->SetFillBackground(true);
  GetText().GetView()->AutoHeight = false;
  GetText().VerticalAlign = Alignment::Center;
  ShapeHeight_ = height;
  GetView()->SetHeight(height);
}

void CListItem::FitShapeToText() {
  if (ShapeHeight_ == 0) return;
  const CTextElement& element = GetText();
  const auto extraLines = static_cast<int32_t>(std::max<size_t>(element.CountLines(), 1) - 1);
  GetView()->SetHeight(ShapeHeight_ + extraLines * element.GetLineHeight());
}

void CListItem::UpdateVisualState() {
  if (!GetView()->GetFillBackground()) return CTextLabel::UpdateVisualState();
  ChangeForeground(*GetText().GetView(), Looks.Text[CurrentLook()]);
  SetFrameColors(gfx::kTransparent, Looks.Background[CurrentLook()]);
}

void CListItem::SetHighlighted(bool highlighted) {
  Focused_ = highlighted;
  UpdateVisualState();
}

bool CSetupListItem::OnKey(KeyAction action) {
  return action != KeyAction::NextField && ActivateOnEnter(action);
}
