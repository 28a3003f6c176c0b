#include "textui/app/page_history.h"

#include "textui/app/page.h"

void PageHistory::Record(uint16_t from, uint16_t to) {
  if (from == to) return;
  if (const auto position = Pages_.IndexOf(to)) return Pages_.Truncate(*position + 1);
  // A way with a gap would mislead. Without one, Esc goes by the pages' parents.
  if ((Pages_.empty() && !Pages_.Append(from)) || !Pages_.Append(to)) Clear();
}

std::optional<uint16_t> PageHistory::Previous(uint16_t page) const {
  for (size_t position = Pages_.IndexOf(page).value_or(0); position-- > 0;) {
    if (CanShowTextPage(Pages_[position])) return Pages_[position];
  }
  return std::nullopt;
}
