#include "setupapp/pages/fan_axes.h"

#include "platform/format.h"
#include "setupapp/model/layout.h"
#include "setupapp/theme.h"

namespace {

constexpr int32_t kFullScale = 100;
constexpr int32_t kMarkWidth = 40;
constexpr int32_t kMarkHeight = 16;

constexpr WidgetStyle kMark{LayoutType::TextLabel,
                            {{Property::Width, kMarkWidth},
                             {Property::Height, kMarkHeight},
                             {Property::FontSize, 11},
                             {Property::PointerEnabled, false}},
                            &theme::kCaption};

void AppendMark(ELEMENT_NODE* parent, int32_t x, int32_t y, Alignment alignment,
                std::u16string_view text) {
  SetNodeText(
      AppendLayout(parent, Row(kUnnamed, kMark).At(x, y).With(Property::TextAlignment, alignment)),
      text);
}

}  // namespace

void AppendFanAxes(ELEMENT_NODE* parent, const DesignRect& plot, int32_t step) {
  const int32_t bottom = plot.Y + plot.Height;
  for (int32_t value = 0; value <= kFullScale; value += step) {
    const int32_t x = plot.X + plot.Width * value / kFullScale;
    const int32_t y = bottom - plot.Height * value / kFullScale;
    AppendLayout(parent, Row(kUnnamed, theme::kHairline).At(x, plot.Y, 1, plot.Height));
    AppendLayout(parent, Row(kUnnamed, theme::kHairline).At(plot.X, y, plot.Width + 1));

    const bool last = value == kFullScale;
    AppendMark(parent, x - kMarkWidth / 2, bottom + theme::kSmallGap, Alignment::Center,
               Formatted(last ? u"%d°C" : u"%d", value));
    AppendMark(parent, plot.X - kMarkWidth - theme::kGap, y - kMarkHeight / 2, Alignment::End,
               Formatted(last ? u"%d%%" : u"%d", value));
  }
}
