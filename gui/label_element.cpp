#include "gui/label_element.h"

#include "gui/scale.h"

namespace {

constexpr int32_t kTextSize = 12;
constexpr int32_t kPadding = 3;
constexpr int32_t kInitialSize = 100;

}  // namespace

bool CLabelElement::Build() {
  CView& view = *GetView();
  TextElement_ = CreateElement<CTextElement>(&view);
  if (!TextElement_) return false;

  TextElement_->TextSize = ScaleY(kTextSize);
  CView& textView = *TextElement_->GetView();
  textView.AutoHeight = true;
  textView.SetForegroundColor(gfx::kBlack);
  textView.SetPosition(kPadding, kPadding);

  view.SetVisible(false);
  view.SetSize(kInitialSize, kInitialSize);
  view.SetBackgroundColor(gfx::kWhite);
  return true;
}

void CLabelElement::SetText(std::u16string_view text) {
  TextElement_->SetText(text);
  GetView()->SetHeight(TextElement_->GetView()->GetHeight() + 2 * kPadding);
}

void CLabelElement::OnWidthChanged() {
  TextElement_->GetView()->SetWidth(GetView()->GetWidth() - 2 * kPadding);
}
