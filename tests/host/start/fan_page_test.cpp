// The fan page against the board's fan chip. The register values are worked out by hand.
#include "gui/scale.h"
#include "platform/pending_variable.h"
#include "setupapp/display.h"
#include "setupapp/pages/hardware/fan_profiles.h"
#include "setupapp/pages/hardware/fan_settings.h"
#include "setupapp/pages/hardware/readings.h"
#include "setupapp/pages/start_page.h"
#include "tests/support/setup_test.h"

namespace {

using testing::ElementsAre;

class FanPageTest : public SetupTest {
 protected:
  void OpenChassisFan() {
    EnterSetup();
    Press(SCAN_F6);
    ClickOn(u"CHA1 FAN");
  }

  // Stop, low and high temperature, low duty, slope; middle temperature and second slope.
  static std::vector<int> Registers(uint8_t fan) {
    const auto read = [](uint8_t bank, int index) {
      uint8_t value = 0;
      LocateProtocol<FAN_CHIP_REGISTER_PROTOCOL>()->Read(bank, static_cast<uint8_t>(index), &value);
      return int{value};
    };
    const int first = 0x60 + 8 * fan;
    return {read(0, first),          read(0, first + 1), read(0, first + 2),
            read(0, first + 3),      read(0, first + 4), read(2, 0x10 + 16 * fan),
            read(2, 0x11 + 16 * fan)};
  }

  struct Point {
    int32_t Degrees;
    int32_t Percent;

    int32_t X() const { return 363 + (495 * Degrees + 50) / 100; }
    int32_t Y() const { return ScaleY(254) + (ScaleY(246) * (100 - Percent) + 50) / 100; }
  };

  void DragPoint(Point from, Point to) {
    MoveTo(from.X(), from.Y());
    Drag(to.X() - from.X(), to.Y() - from.Y());
  }

  void ClickFanOff() {
    const gfx::IntRect label = TextView(u"Fan off").GetBounds();
    Click(label.Left - 20, label.Top + 10);
  }
};

TEST_F(FanPageTest, APointShowsItsValuesInTheUsersLanguage) {
  Variables.Set(u"PlatformLang", kGlobalVariableGuid, AsBytes("ru-RU"));
  OpenChassisFan();
  ClickOn(u"\u0412\u0440\u0443\u0447\u043D\u0443\u044E");  // Manual
  const Point point{50, 80};
  MoveTo(point.X(), point.Y());
  Report(point.X(), point.Y(), PointerButtonState::Left);
  Report(point.X(), point.Y() + 20, PointerButtonState::Left);
  Settle();
  EXPECT_TRUE(Shows(u"\u0422\u0435\u043C\u043F\u0435\u0440\u0430\u0442\u0443\u0440\u0430: "));
  SaveScreenshot("fan_point_ru");
}

class FanScreenTest : public FanPageTest, public testing::WithParamInterface<uint32_t> {};
INSTANTIATE_TEST_SUITE_P(Heights, FanScreenTest, testing::Values(768, 600));

TEST_P(FanScreenTest, ADraggedCurveReachesTheChipAndTheSave) {
  Display.SetModes({{1024, GetParam()}});
  OpenChassisFan();
  ClickOn(u"Manual");
  SaveScreenshot("fan_page_" + std::to_string(GetParam()));
  EXPECT_THAT(Registers(1), ElementsAre(0x80, 30, 70, 153, 20, 50, 0x80));

  DragPoint({50, 80}, {55, 70});
  EXPECT_EQ(Registers(1)[5], 50);
  ClickOn(u"Apply");
  // 26 / 25 is 8 eighths, and 76 / 15 is 32 eighths more.
  EXPECT_THAT(Registers(1), ElementsAre(0x80, 30, 70, 153, 8, 55, 0x80 + 32));

  ClickOn(u"DC");
  EXPECT_THAT(Registers(1), ElementsAre(0x80, 30, 70, 77, 30, 50, 0x80 + 10));
  EXPECT_EQ(Processor.ReadMemory<uint8_t>(0xFEC30000), 0xF7);
  ClickOn(u"PWM");
  EXPECT_THAT(Registers(1), ElementsAre(0x80, 30, 70, 153, 8, 55, 0x80 + 32));
  EXPECT_EQ(Processor.ReadMemory<uint8_t>(0xFEC30008), 0xF7);

  // The fan starts at 18%, so its points may now go below 60%.
  DragPoint({30, 60}, {30, 10});
  ClickOn(u"Apply");
  EXPECT_EQ(Registers(1)[3], 153);
  ClickOn(u"Optimize All");
  DragPoint({30, 60}, {30, 10});
  ClickOn(u"Apply");
  // 133 / 25 is steeper than what follows, so the curve becomes one line of 209 / 40.
  EXPECT_THAT(Registers(1), ElementsAre(0x80, 30, 70, 46, 41, 55, 0x80));

  Press(SCAN_ESC);
  Press(SCAN_F10);
  ClickOn(u"Ok");
  ASSERT_EQ(Ended(), Ending::Reset);
  const auto saved = Variables.Data(AERIX::kName, AERIX::kGuid);
  EXPECT_THAT(std::span{saved}.subspan(18, 16),
              ElementsAre(2, 3, 0, 0, 1, 70, 100, 50, 55, 60, 70, 30, 30, 30, 18, 0));
}

TEST_F(FanPageTest, ThePresetsLoadTheirCurves) {
  EnterSetup();
  Press(SCAN_F6);
  EXPECT_EQ(FindPending<AERIX>()->Fans[0].Control, FanControl::Detect);
  Press(SCAN_RIGHT);
  EXPECT_THAT(Registers(0), ElementsAre(0x80, 40, 75, 64, 30, 60, 61));
  Press(SCAN_RIGHT);
  EXPECT_THAT(Registers(0), ElementsAre(0x80, 20, 60, 64, 30, 40, 46));
  Press(SCAN_RIGHT);
  EXPECT_NEAR(GetHardwareValue(Reading::ProcessorFan), 2400, 10);
  EXPECT_EQ(FindPending<AERIX>()->Fans[0].Control, FanControl::FullSpeed);

  ClickOn(u"CHA1 FAN");
  ClickOn(u"Turbo");
  EXPECT_THAT(Registers(1), ElementsAre(0x80, 20, 60, 153, 20, 0, 0));

  // The page is built anew from the settings.
  ClickOn(u"Exit (ESC)");
  ClickOn(u"Aerix Control");
  EXPECT_THAT(FocusedTexts(), ElementsAre(u"Full Speed"));
}

TEST_F(FanPageTest, UndoAndChoosingManualAgainDropADrag) {
  OpenChassisFan();
  ClickOn(u"Manual");
  const std::vector<int> before = Registers(1);
  for (const auto* button : {u"Undo", u"Manual"}) {
    DragPoint({50, 80}, {60, 70});
    ClickOn(button);
    ClickOn(u"Apply");
    EXPECT_EQ(Registers(1), before);
  }
}

TEST_F(FanPageTest, OnlyAManualPwmChassisFanMayStop) {
  OpenChassisFan();
  ClickFanOff();
  ClickOn(u"Manual");
  EXPECT_EQ(Registers(1)[0], 0x80);
  DragPoint({30, 60}, {40, 60});
  ClickFanOff();
  ClickOn(u"Apply");
  EXPECT_EQ(Registers(1)[0], 40);
  EXPECT_EQ(GetHardwareValue(Reading::ChassisFan1), 0);

  ClickOn(u"DC");
  EXPECT_FALSE(PageShows(u"Fan off"));
  EXPECT_EQ(Registers(1)[0], 0x80);
}

TEST_F(FanPageTest, OddSettingsGiveSoundCurves) {
  FAN_CURVE curve{{20, 20, 20, 20, 90}, {}};
  ClampManualCurve(curve, 0);
  EXPECT_THAT(curve.X, ElementsAre(0, 10, 15, 20, 75));
  curve.X = {30, 31, 32, 33, 34};
  ClampManualCurve(curve, 0);
  EXPECT_THAT(curve.X, ElementsAre(0, 23, 28, 33, 34));

  EnterSetup();
  auto& config = *FindPending<AERIX_CONFIG>();
  config.TurboSooner.Dc.fill(200);
  config.SilentLater.Dc.fill(250);
  Press(SCAN_F6);
  EXPECT_THAT(GetFanProfile(0).Turbo.X, testing::Each(0));
  EXPECT_THAT(GetFanProfile(0).Silent.X, testing::Each(255));
  ClickOn(u"Turbo");
  EXPECT_EQ(Registers(0)[4], 0x7F);
  EXPECT_EQ(LocateHandles(FAN_PROFILES_PROTOCOL::kGuid).size(), 1U);
}

}  // namespace
