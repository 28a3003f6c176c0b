// An element that shows a text in its view's foreground colour, and can size the view to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/element.h"
#include "gui/text_box.h"
#include "gui/view.h"
#include "platform/text.h"

// What becomes of a text that is wider than its view. The last two keep it on one line.
enum class TextOverflow : uint8_t { Wrap, Ellipsis, ShowEnd };

class CTextElement final : public CElement {
 public:
  static constexpr OwnerTag kOwnerTag{"CTextElement"};

  static constexpr float kLineGap = 4;

  CTextElement() { SetOwner(&kOwnerTag); }

  // Keeps a copy, sizes the view as its AutoSize, AutoHeight or AutoWidth asks (in that order of
  // precedence), and redraws. Without memory the text becomes empty.
  void SetText(std::u16string_view text);
  std::u16string_view GetText() const { return Text_; }

  // The font that the text is drawn in, and the width of a line in the view.
  gfx::Font GetFont() const;
  int32_t GetLineRoom() const;

  // How many lines the text takes in the view's width, and how far apart they are.
  size_t CountLines() const;
  int32_t GetLineHeight() const;
  // Whether all of the text is drawn: not shortened, and no line or end of one left outside.
  bool ShowsWholeText() const;
  // The text as it is drawn. A wrapped text that is taller than the view keeps the lines that fit
  // from its start, the last of them ending in an ellipsis.
  WideString GetShownText() const;

  bool HasPaint() const override { return !GetText().empty() || ShowCaret; }
  void Paint(gfx::Canvas& canvas) override;

  // After changing any of these, set the text or invalidate the view.
  int32_t TextSize = 18;
  std::optional<EFI_GUID> FontGuid;  // none, or an unknown one: the first font
  Alignment HorizontalAlign = Alignment::Start;
  Alignment VerticalAlign = Alignment::Center;
  int32_t PaddingX = 0;
  int32_t PaddingY = 0;
  int32_t OffsetX = 0;     // moves the text right
  int32_t RightInset = 0;  // narrows it
  TextOverflow Overflow = TextOverflow::Wrap;
  bool MultiLine = true;
  bool BreakAtWords = true;
  float LineSpacingMul = 1;
  float LineSpacingAdd = kLineGap;
  uint32_t BlurRadius = 0;  // of the text itself, in the view's BlurStyle
  int32_t GlowMargin = 4;   // room for the glow that the view's BorderGlow turns on
  gfx::Color GlowColor = gfx::kBlack;
  bool ShowCaret = false;
  uint16_t CaretPosition = 0;

 private:
  CTextBox MakeBox(int32_t viewWidth) const;
  CTextBox MakePlacedBox(std::optional<std::u16string_view> text = std::nullopt) const;
  WideString CutToHeight() const;
  void SizeView();

  SecretString Text_;  // it may be what someone types
};
