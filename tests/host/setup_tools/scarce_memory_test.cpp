// The tools when memory runs out while they open.
#include "engine/upcalls.h"
#include "setupapp/display.h"
#include "setupapp/pages/advanced_frame.h"
#include "setupapp/pages/date_time_page.h"
#include "setupapp/pages/screen_capture.h"
#include "setupapp/pages/tree_map.h"
#include "tests/support/setup_test.h"

namespace {

// Opens each tool again and again with a later allocation failing each time, and requires that the
// user can get back to the settings. One setup session serves all rounds of a tool, so damage from
// an earlier failure can show up in a later round.
void OpenProfilePage() {
  LoadOcProfileFromUsb([](OcProfileRequest, size_t*, void**) { return OcProfileResult::Failed; });
}

class ScarceMemoryTest : public SetupTest, public testing::WithParamInterface<void (*)()> {};

// A page takes thousands of allocations, so the failures thin out as they come later.
TEST_P(ScarceMemoryTest, UserGetsBackToTheSettings) {
  AddDisk().Files.Put(u"some.cmo", firmware::Bytes{1});
  EnterAdvancedMode();
  // The steps run 1, 2, 3, 4, 6, 8, 11, 14, 18. The loop ends once the tool opens with fewer
  // allocations than nth, so that no failure fires.
  for (size_t nth = 1;; nth += 1 + nth / 4) {
    RunInsideSetup([&] {
      Pool.Failures.FailNth(nth);
      GetParam()();
    });
    // Cleared before any key is pressed, so that the way back does not run out of memory too.
    Pool.Failures.Clear();
    if (!Pool.Failures.Fired()) break;
    if (!IsAdvancedFrame(gCurrentPage)) Press(SCAN_ESC);
    if (!IsAdvancedFrame(gCurrentPage)) Press(kEnterKey);
    ASSERT_TRUE(IsAdvancedFrame(gCurrentPage)) << "allocation " << nth;
  }
}

std::string NameOfTool(const testing::TestParamInfo<void (*)()>& tool) {
  return std::array{"TreeMap", "DateTime", "Capture", "Profiles"}[tool.index];
}

// NameOfTool picks names by position, so its array must keep the order of these values.
INSTANTIATE_TEST_SUITE_P(Tools, ScarceMemoryTest,
                         testing::Values(OpenTreeMapPage, OpenDateTimePage, CaptureScreenHotKey,
                                         OpenProfilePage),
                         NameOfTool);

}  // namespace
