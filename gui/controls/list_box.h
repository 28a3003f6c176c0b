// A scrolling list of options, with a highlight that the keyboard moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "gui/controls/list_arranger.h"
#include "gui/controls/list_item.h"
#include "gui/controls/scrolling_container.h"
#include "platform/vector.h"

// While the list popup sets gListPopupActive, a choice ends its modal loop and is not reported.
inline constinit bool gListPopupActive = false;
inline constinit bool gListPopupChosen = false;
// The row that was chosen last, in any list.
inline constinit uint16_t gListChoiceIndex = 0;

// Takes an OptionList, and the selected index as its value. Reports Activate with the index of the
// chosen option, and Cancel.
class CListBox final : public CScrollingContainer {
 public:
  CListBox() : CScrollingContainer(DragAxes::Y) {}

  const OptionList* GetOptions() const { return GetAuxData<OptionList>(); }
  std::span<CListItem* const> GetItems() const { return Items_; }
  size_t GetHighlightIndex() const { return HighlightIndex_; }

  // Puts the highlight on the selected option, and that in sight.
  void HighlightSelection();
  // Takes the item if it is one of the list's or its rows' colours.
  void ApplyColorProperty(const PROPERTY_ITEM& item);

  void SetAuxData(AuxData record) override;
  void SetValue(const ControlValue& value) override;

  bool OnKey(KeyAction action) override;
  void OnClick(const PointerEvent& /*event*/) override {}
  void OnUpElsewhere(const PointerEvent& event) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  void SetRowCount(size_t count);
  void FillRow(CListItem& row, std::u16string_view option) const;
  void FitHeightToRows();

  void ShowHighlight(bool show);
  void MoveHighlight(size_t index);
  void Navigate(KeyAction action);
  void TurnPage(ScrollEdge toward);
  void Step(Direction way);
  void OnRowActivated(size_t index);
  void ReportChoice(size_t index);
  void Cancel();

  CListArranger Arranger_{Axis::Vertical};
  Vector<CListItem*> Items_;
  size_t SelectedIndex_ = 0;
  size_t HighlightIndex_ = 0;

  PerLook<gfx::Color> ItemTextColors_;  // where not set, the list's own
  PerLook<gfx::Color> ItemBackColors_;
  bool AutoHeight_ = true;
  int32_t GivenHeight_ = 0;
  int32_t RowHeight_ = 0;  // 0: that of each row's text
  bool CancelOnOutsidePress_ = false;
};
