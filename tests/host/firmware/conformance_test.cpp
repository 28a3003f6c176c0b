#include "tests/apps/conformance/behaviour.h"
#include "tests/support/firmware_test.h"

namespace {

TEST_F(FirmwareTest, ActsAsRealFirmwareDoes) {
  conformance::CheckBehaviour([](bool holds, const char* claim) { EXPECT_TRUE(holds) << claim; });
}

}  // namespace
