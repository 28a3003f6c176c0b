// Setup entered again and again in one boot: every run works, and none leaves more behind.
#include "engine/state.h"
#include "engine/tables/tables.h"
#include "platform/protocols/boot_announcements.h"
#include "tests/host/advanced/advanced_test.h"
#include "tests/support/boot_options.h"

namespace {

constexpr int kRuns = 20;

class RepeatedRunsTest : public AdvancedTest {
 protected:
  // The fan page, and a drop-down on a second tab whose choice shows more rows; then a discard
  // that leaves. A save would have the machine reset, which would end the boot.
  void WorkOneRun() {
    Press(SCAN_F6);
    ClickOn(u"CHA1 FAN");
    ClickOn(u"Exit (ESC)");
    if (!IsAdvancedFrame(gCurrentPage)) Press(SCAN_F7);
    ASSERT_TRUE(IsAdvancedFrame(gCurrentPage));

    OpenTab(u"Tuning");
    ASSERT_EQ(Pending(u"Overclock Tuner"), 0U) << "the last run's edit was kept";
    ASSERT_FALSE(PageShows(u"Base Clock"));
    Pick(u"Overclock Tuner", u"Manual", 1);
    ASSERT_EQ(Pending(u"Overclock Tuner"), 1U);
    ASSERT_TRUE(PageShows(u"Base Clock"));

    OpenTab(u"Exit");
    Open(u"Discard Changes & Exit");
    Answer(u"Ok");
  }

  std::vector<size_t> BytesAfterRun;
  std::vector<size_t> BlocksAfterRun;
  // Counted once the run has let everything go, before the next one begins.
  AnnouncementWatch RunEnded{kAfterSetupGuid, [this] {
                               BytesAfterRun.push_back(Pool.LiveBytes());
                               BlocksAfterRun.push_back(Pool.LiveBlocks());
                             }};
};

TEST_F(RepeatedRunsTest, TwentyRunsWorkAndNoneGrowsMemoryMoreThanTheFirst) {
  ASSERT_EQ(PowerOn(), EFI_SUCCESS);
  const size_t bytesBefore = Pool.LiveBytes();
  EnterSetup();
  for (int run = 1; run <= kRuns; ++run) {
    ASSERT_NO_FATAL_FAILURE(WorkOneRun()) << "in run " << run;
    // With nothing to boot, leaving setup leads into it again.
    ASSERT_EQ(Ended(), std::nullopt) << "after run " << run;
    ASSERT_EQ(BytesAfterRun.size(), static_cast<size_t>(run));
  }

  const size_t firstGrowth = BytesAfterRun[0] - std::min(BytesAfterRun[0], bytesBefore);
  for (int run = 2; run <= kRuns; ++run) {
    const size_t previous = BytesAfterRun[run - 2];
    const size_t growth = BytesAfterRun[run - 1] - std::min(BytesAfterRun[run - 1], previous);
    EXPECT_LE(growth, firstGrowth) << "run " << run;
  }
  // What the first run keeps is the image cache, which later runs reuse.
  EXPECT_LE(BytesAfterRun.back(), BytesAfterRun[0]);
  EXPECT_LE(BlocksAfterRun.back(), BlocksAfterRun[0]);
  RecordProperty("bytes_after_first_run", std::to_string(BytesAfterRun[0] - bytesBefore));
  RecordProperty("bytes_after_last_run", std::to_string(BytesAfterRun.back() - bytesBefore));
}

}  // namespace
