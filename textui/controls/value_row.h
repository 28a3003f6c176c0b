// A row with its prompt in the left column and a value in the right.
#pragma once

#include "textui/controls/statement.h"

class TM_VALUE_ROW : public TM_STATEMENT {
 public:
  // The rows of the prompt or of the value, whichever has more.
  std::optional<size_t> MeasureHeight(const FRAME_LAYOUT* frame) override;

 protected:
  virtual size_t MeasureValue(size_t /*columns*/) { return 1; }
  // Reads the question from its store again when that is due, unless the user is editing.
  EFI_STATUS OnTick() override;

  CellRect PromptArea() const { return {Column, Row, ColumnsLeft(PromptColumns_, Column), Height}; }
  CellRect ValueArea() const {
    return {Column + PromptColumns_, Row, ColumnsLeft(Width, PromptColumns_), Height};
  }
  void DrawPrompt() const;

  // The question's standard default, from the cache of defaults.
  std::optional<uint64_t> DefaultNumber() const;

  // Has the owner store the question's new bytes.
  void ReportValue(ByteSpan value);
  // The same for an edit that the question's driver may refuse, which brings the old value back.
  EFI_STATUS CommitValue(ByteSpan value);
  EFI_STATUS CommitNumber(uint64_t value);

 private:
  size_t PromptColumns_ = gPromptColumns;
};

// Tells the user that what was typed lies outside the question's limits.
void ShowInvalidRange();
