#include "gui/image_element.h"

#include "gui/application.h"
#include "gui/view.h"
#include "platform/protocols/image_provider.h"

bool CImageElement::Build() {
  constexpr int32_t kCursorSize = 32;
  CView& view = *GetView();
  view.SetSize(kCursorSize, kCursorSize);
  view.SetImageById(gUiImagePackageGuid, kArrowCursorImage);
  view.SetShowImage(true);
  return true;
}

void ShowCursorImage(uint32_t imageId) {
  if (CView* cursor = GetApplication().CursorView.get()) {
    cursor->SetImageById(gUiImagePackageGuid, imageId);
  }
}
