// The one-line input box for a text, a password or a number, as its value kind says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/controls/control.h"
#include "gui/controls/number_field.h"
#include "platform/text.h"

// Set while '+' or '-' commits a text box, so that the question's driver can step the text itself.
inline constexpr uint64_t kEditBoxPlusPressed = 1;
inline constexpr uint64_t kEditBoxMinusPressed = 2;
inline constinit uint64_t gEditBoxInputFlags = 0;

// A password box's handler refuses a character by replacing it with this, or with 0.
inline constexpr char16_t kRejectedCharacter = 0x2000;

// Takes TextLimits or a NumberRange. Reports Editing before a change, and Activate with the
// committed text or number, or OutOfRange. A password box reports each key with its character, and
// PasswordEntered.
class CTextEdit final : public CResponsiveControl {
 public:
  std::u16string_view GetEditText() const { return Buffer_.view().substr(0, Length_); }
  CTextElement& GetText() const { return *Text_; }

  // Discards what was typed. The limits and the kind must have been set.
  void SetValue(const ControlValue& value) override;
  CView* GetChildHostView() const override;
  void UpdateVisualState() override;

  bool OnKey(KeyAction action) override;
  void OnClick(const PointerEvent& event) override;
  void OnUpElsewhere(const PointerEvent& event) override;
  void OnFocusLost() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool Build() override;
  void ApplyProperty(const PROPERTY_ITEM& item) override;
  void FinishProperties() override;

  bool IsPassword() const { return Kind_ == ValueKind::Password; }
  std::optional<CNumberField> GetNumberField() const;
  TextLimits GetLimits() const;
  bool IsFull() const { return Length_ == Buffer_.size(); }

  void SetEditText(std::u16string_view text);
  void SetCommittedText(WideString text);
  void ShowEditText();

  bool Type(KeyAction action, char16_t character);
  bool Erase(char16_t character);
  // '+' and '-': a sign, a step, a commit or a character, by the kind and state of the box.
  bool OnPlusOrMinus(KeyAction action, char16_t character);
  bool AwaitsSign() const;
  bool CommitsOnSignKey() const;
  bool CommitWithSignKey(bool plus);
  void StepNumber(Direction way);
  bool Commit();
  void CommitNumber(const CNumberField& field);
  void ReportText(ControlEvent event);

  CTextElement* Text_ = nullptr;
  SecretString Committed_;  // comes back after a rejected entry
  SecretString Buffer_;     // as long as the longest entry allowed
  size_t Length_ = 0;
  // The first character replaces the text, and leaving the box commits.
  bool AutoCommit_ = false;
  bool Edited_ = false;
};
