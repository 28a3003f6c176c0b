#include "update/pages/choice.h"

#include "setupapp/display.h"
#include "setupapp/model/properties.h"

namespace {

void ShowMark(ELEMENT_NODE* choice, UpdateImage image) {
  if (!choice) return;
  ELEMENT_NODE* const mark = choice->Children.front().get();
  SetNodeProperties(mark, {{Property::Image, image}});
  mark->RaiseRefresh(RefreshLevel::Rebuild);
  ApplyNodeRefresh(mark);
}

}  // namespace

bool PendingChoice::Press(ELEMENT_NODE& choice) {
  if (Selected_ == &choice) return true;
  ShowMark(Selected_.get(), UpdateImage::Unchosen);
  ShowMark(&choice, UpdateImage::Chosen);
  Selected_ = &choice;
  return false;
}
