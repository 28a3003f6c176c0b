#include "textui/screen_cover.h"

#include <algorithm>
#include <utility>

#include "platform/event.h"

namespace {

constinit ScreenCover* gTopCover = nullptr;

// Calls `visit` with each cell of `area` that is on the screen and with its counterpart in `saved`.
template <typename Visitor>
void ForEachCell(CellRect area, std::span<TextCell> saved, Visitor visit) {
  for (size_t y = 0; y < area.Height; ++y) {
    const std::span<TextCell> row = ScreenRow(area.Row + y);
    for (size_t x = 0; x < area.Width && area.Column + x < row.size(); ++x) {
      visit(row[area.Column + x], saved[y * area.Width + x]);
    }
  }
}

}  // namespace

bool ScreenCover::Place(CellRect area) {
  if (!Cells_.empty() && area == Area_) return true;
  PutBack();
  if (!Cells_.Resize(area.Width * area.Height) || Cells_.empty()) return false;

  const ScopedTpl noTimers{TPL_NOTIFY};
  Area_ = area;
  std::ranges::fill(Cells_, kBlankCell);
  ForEachCell(Area_, Cells_, [](const TextCell& screen, TextCell& saved) { saved = screen; });
  Below_ = std::exchange(gTopCover, this);
  if (Below_) Below_->Above_ = this;
  return true;
}

void ScreenCover::Remove() {
  // By the time a timer closes a box, the display may belong to someone else.
  const bool visible = IsOnConsole();
  PutBack();
  if (visible) FlushScreenBuffer();
}

void ScreenCover::BlankAll() {
  for (ScreenCover* cover = gTopCover; cover; cover = cover->Below_) {
    std::ranges::fill(cover->Cells_, kBlankCell);
  }
}

void ScreenCover::PutBack() {
  if (Cells_.empty()) return;
  const Lifted above{this};
  SwapWithScreen();
  (Above_ ? Above_->Below_ : gTopCover) = Below_;
  if (Below_) Below_->Above_ = Above_;
  Above_ = Below_ = nullptr;
  Cells_.Clear();
  MarkRowsDirty(Area_.Row, Area_.Row + Area_.Height - 1);
}

void ScreenCover::SwapWithScreen() {
  ForEachCell(Area_, Cells_, [](TextCell& screen, TextCell& saved) { std::swap(screen, saved); });
}

// The top edge of a dialog does not change while it is up, so one cell of it tells.
bool ScreenCover::IsOnConsole() const {
  const size_t column = Area_.Column + Area_.Width / 2;
  const std::span<TextCell> row = ScreenRow(Area_.Row);
  return !Cells_.empty() && column < row.size() && row[column] == ShadowRow(Area_.Row)[column];
}

// No timer may close a dialog while the stack is taken apart.
ScreenCover::Lifted::Lifted(ScreenCover* base) : PreviousLevel_(SetTpl(TPL_NOTIFY)) {
  for (ScreenCover* cover = gTopCover; cover != base; cover = cover->Below_) {
    cover->SwapWithScreen();
    Lowest_ = cover;
  }
}

ScreenCover::Lifted::~Lifted() {
  for (ScreenCover* cover = Lowest_; cover; cover = cover->Above_) cover->SwapWithScreen();
  SetTpl(PreviousLevel_);
}
