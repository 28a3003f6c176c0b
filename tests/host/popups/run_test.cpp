// The frame around a run: what it needs, the screens it adapts to, and how it ends.
#include "setupapp/run.h"

#include "engine/state.h"
#include "engine/upcalls.h"
#include "gui/scale.h"
#include "platform/protocols/boot_announcements.h"
#include "post/services/post_services.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "tests/support/boot_options.h"
#include "tests/support/setup_test.h"

namespace {

using RunTest = SetupTest;
using Modes = std::vector<firmware::GraphicsDisplay::Resolution>;

TEST_F(RunTest, EveryScreenGetsItsScaleAndFitsThePopups) {
  const std::tuple<Modes, int32_t, int32_t> screens[] = {
      {{{800, 600}, {1024, 600}, {1024, 768}}, 1024, 600},
      {{{1280, 1024}, {800, 600}}, 1280, 1024},
      {{{800, 600}, {1024, 768}}, 1024, 768},
  };
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  for (const auto& [modes, width, height] : screens) {
    Stop();
    Display.SetModes(modes);
    Start([] { RunGraphicalSetup(); });
    Settle();
    EXPECT_EQ(ScaleX(kDesignWidth), width);
    EXPECT_EQ(ScaleY(kDesignHeight), height);
    if (!IsAdvancedFrame(gCurrentPage)) Press(SCAN_F7);
    Press(SCAN_F1);
    SaveScreenshot("help_" + std::to_string(height));
    EXPECT_TRUE(InSight(TextView(u"Ok")));
    Press(SCAN_ESC);
    Press(SCAN_ESC);
    ClickOn(u"Ok");
    SaveScreenshot("front_" + std::to_string(height));
    EXPECT_TRUE(InSight(TextView(u"BBS Menu")));
  }
}

TEST_F(RunTest, QuietRunGivesBackAllThatItTook) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  const POST_SERVICES_INTERFACE services = gPostServices;
  const auto run = [&] {
    Start([] { RunGraphicalSetup(); });
    Settle();
    EXPECT_NE(gPostServices.ShowPostMenu, services.ShowPostMenu);
    if (!IsAdvancedFrame(gCurrentPage)) Press(SCAN_F7);
    Press(SCAN_ESC);
    ClickOn(u"Ok");
    ClickOn(u"Continue Booting");
    EXPECT_EQ(Ended(), Ending::Returned);
  };
  run();
  EXPECT_TRUE(SameBytes(BytesOf(gPostServices), BytesOf(services)));
  EXPECT_TRUE(
      std::ranges::all_of(Display.Pixels(), [](uint32_t pixel) { return pixel << 8 == 0; }));
  // Caches that outlive a run, such as that of the pictures, take one more to fill.
  run();
  const LeakCheck leaks;
  run();
}

TEST_F(RunTest, BootMenuComesInTheRunsModeWhateverThePasswordPromptLeft) {
  Display.SetModes({{800, 600}, {1024, 768}});
  AnnouncementWatch prompt{kSetupEntryGuid, [&] {
                             if (prompt.Count == 1) gSetupGop->SetMode(gSetupGop, 0);
                           }};
  BootPressing(SCAN_F8);
  EXPECT_EQ(prompt.Count, 2U);
  EXPECT_EQ(gSetupGop->Mode->Info->HorizontalResolution, 1024U);
  EXPECT_TRUE(EqualsFullRedraw());
}

TEST_F(RunTest, SetupIsNotEnteredWithoutAPointerOrADisplay) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  gChangesPending = true;
  for (const EFI_GUID& missing : {POINTER_PROTOCOL::kGuid, EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid}) {
    Handles.RemoveProtocol(missing);
    EXPECT_EQ(Run([] { EXPECT_EQ(RunGraphicalSetup(), EFI_NOT_FOUND); }), Ending::Returned);
  }
}

}  // namespace
