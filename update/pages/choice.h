// A card's choices, of which a first press selects one, and a second press or Next carries it out.
#pragma once

#include "update/pages/styles.h"

// The row of one choice, and that of the mark inside it.
constexpr LAYOUT_RECORD ChoiceRow(ElementId card, ElementId id, const DesignRect& area) {
  return Row(card, theme::kIconButton).Named(id).At(area);
}
constexpr LAYOUT_RECORD ChoiceMark(ElementId choice) {
  return Row(choice, theme::kIcon)
      .At(theme::kMargin, (theme::kFormRowHeight - theme::kIconSize) / 2)
      .With(Property::Image, UpdateImage::Unchosen);
}

// Forgets its choice when the page is rebuilt or freed.
class PendingChoice {
 public:
  // Selects the choice. True when it was selected already.
  bool Press(ELEMENT_NODE& choice);

  // kUnnamed while there is none.
  ElementId Selected() const { return Selected_ ? Selected_->Id : kUnnamed; }

 private:
  NodeRef Selected_;
};
