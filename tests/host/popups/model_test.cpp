// The page model by itself: tables, trees and properties.
#include "gui/scale.h"
#include "setupapp/model/factory.h"
#include "setupapp/model/layout.h"
#include "setupapp/model/properties.h"
#include "setupapp/pages/boot_order.h"
#include "setupapp/theme.h"
#include "tests/support/boot_options.h"
#include "tests/support/setup_test.h"

namespace {

using ModelTest = FirmwareTest;

enum Element : ElementId { kPage = 1, kGroup, kButton, kOptional, kInOptional };

bool Never() { return false; }
void Rebuild(ELEMENT_NODE& button);

constexpr LAYOUT_RECORD kLayout[] = {
    Root(kPage, theme::kPage),
    Row(kPage, theme::kGroup).Named(kOptional).OnlyIf(Never),
    Row(kOptional, theme::kLabel).Named(kInOptional),
    Row(kPage, theme::kGroup).Named(kGroup),
    Row(kGroup, theme::kButton).Named(kButton).At(8, 16, 200).Index(7).OnActivate(Rebuild),
};

NodeRef gPage;

void Rebuild(ELEMENT_NODE& button) {
  BuildPage(gPage, kLayout);
  EXPECT_EQ(button.Descriptor.Index, 7U);
  EXPECT_EQ(button.Parent, nullptr);
}

TEST_F(ModelTest, TableBecomesATreeWholeOrNotAtAll) {
  FailEachAllocation([&] {
    const LeakCheck leaks;
    const ELEMENT_NODE* page = BuildPage(gPage, kLayout);
    EXPECT_EQ(page == nullptr, Pool.Failures.Fired());
    if (page) {
      const ELEMENT_NODE& button = *FindElementById(page, kButton);
      EXPECT_EQ(button.Parent->Id, kGroup);
      EXPECT_EQ(GetNodeProperty(button, Property::Width), 200);
      EXPECT_EQ(GetNodeProperty(button, Property::Height), theme::kRowHeight);
      EXPECT_EQ(FindElementById(page, kInOptional), nullptr);
      EXPECT_EQ(FindElementById(page, kPage), nullptr);
    }
    EXPECT_EQ(GetElementPages().size(), page ? 1U : 0U);
    FreeAllPages();
  });
}

TEST_F(ModelTest, HandlerMayRebuildItsOwnPage) {
  const LeakCheck leaks;
  const NodeRef button = FindElementById(BuildPage(gPage, kLayout), kButton);
  EXPECT_TRUE(RunNodeHooks(*button, ControlEvent::Activate, {}));
  EXPECT_FALSE(button);
  EXPECT_NE(FindElementById(gPage, kButton), nullptr);
  FreeAllPages();
  EXPECT_FALSE(gPage);
}

TEST_F(ModelTest, LengthsAreScaledAlongTheirAxisAndTruncated) {
  gScaleX = 1000.0F / kDesignWidth;
  gScaleY = 1024.0F / kDesignHeight;
  const std::pair<PROPERTY_ITEM, int32_t> cases[] = {
      {{Property::Width, 1024}, 1000}, {{Property::X, -10}, -9},      {{Property::Y, 216}, 288},
      {{Property::FontSize, 15}, 20},  {{Property::Spacing, 30}, 30}, {{Property::Alpha, 70}, 70},
  };
  for (const auto& [item, scaled] : cases) EXPECT_EQ(ScaleProperty(item).Number(), scaled);
}

TEST_F(ModelTest, BootOrderIsPermutedAmongTheShownEntriesOnly) {
  const struct {
    Numbers Order, Shown, Result;
  } cases[] = {
      {{1, 9, 2, 8, 3}, {3, 1, 2}, {3, 9, 1, 8, 2}},
      {{9, 1, 2}, {2, 7, 1}, {9, 2, 1}},  // 7 has gone from the order meanwhile
      {{1, 2, 1}, {2, 1, 1}, {2, 1, 1}},
      {{1, 2}, {}, {1, 2}},
  };
  for (auto [order, shown, result] : cases) {
    PermuteBootOrder(order, shown);
    EXPECT_EQ(order, result);
  }
}

TEST_F(DriverTest, NumbersGetTheKindOfTheirWidthAndDisplay) {
  OpenSetup();
  const std::tuple<std::u16string_view, ValueKind, DisplayBase> cases[] = {
      {u"Offset (mV)", ValueKind::Signed16, DisplayBase::SignedDecimal},
      {u"I/O Address", ValueKind::Unsigned16, DisplayBase::Hexadecimal},
      {u"Processor Ratio", ValueKind::Unsigned8, DisplayBase::UnsignedDecimal},
  };
  for (const auto& [prompt, kind, base] : cases) {
    ELEMENT_NODE& node = *CreateNode(nullptr, theme::kLabel);
    FillQuestionNode(node, Control(prompt));
    EXPECT_EQ(node.ControlType, LayoutType::TextEdit);
    EXPECT_EQ(node.Kind, kind);
    EXPECT_EQ(GetDisplayBase(Control(prompt)), base);
  }
}

}  // namespace
